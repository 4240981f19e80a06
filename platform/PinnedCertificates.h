#pragma once

#include <QList>
#include <QSslCertificate>

// Certificates that this build accepts as they are, though no authority vouches for them: in
// builds whose web host is the local one, that host's certificate. Each is a leaf valid for its
// own host only; whoever asks still checks that the host asked for is that one.
namespace PinnedCertificates {

// Whether the first certificate of `chain` (the server's own) is one of them, compared by its
// SHA-256 digest. Whatever else the chain holds gives it no trust.
bool pins(const QList<QSslCertificate> &chain);

} // namespace PinnedCertificates
