/*
 * Accepts a server's own certificate when its SHA-256 digest matches one of the certificates built
 * into the application's resources.
 */
#include "PinnedCertificates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const QString folder = QStringLiteral(":/Brisvale/Certificates");

// Reads them on every call; a file that cannot be opened is skipped, and one file may yield
// several certificates.
QList<QSslCertificate> pinned()
{
    QList<QSslCertificate> certificates;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            certificates += QSslCertificate::fromData(file.readAll());
    }
    return certificates;
}

} // namespace

bool PinnedCertificates::pins(const QList<QSslCertificate> &chain)
{
    // An empty chain pins nothing.
    if (chain.isEmpty())
        return false;
    // Only the leaf is compared; the other certificates of the chain are never looked at.
    const QByteArray digest = chain.first().digest(QCryptographicHash::Sha256);
    const QList<QSslCertificate> certificates = pinned();
    return std::any_of(certificates.cbegin(), certificates.cend(),
                       [&digest](const QSslCertificate &c) {
                           return c.digest(QCryptographicHash::Sha256) == digest;
                       });
}
