#pragma once

#include <QList>
#include <QSslCertificate>

// Certificates that this build trusts for exactly the hosts that present them, beside the
// system's authorities: in builds whose web host is the local one, that host's certificate.
namespace PinnedCertificates {

QList<QSslCertificate> all();

// Whether the first certificate of `chain` (the server's own) is one of them, compared by its
// SHA-256 digest. Nothing else about the chain matters: a pinned certificate is trusted as it is.
bool pins(const QList<QSslCertificate> &chain);

} // namespace PinnedCertificates
