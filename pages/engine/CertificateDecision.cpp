#include "CertificateDecision.h"

#include "CertificatePins.h"

#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QWebEngineCertificateError>

namespace {

// Whether `host` is one of the names that `certificate` itself is made for. Chromium reports
// one error for a certificate, and a wrong name hides behind a missing authority, so a pinned
// certificate's name is checked here, as a browser would check it.
bool namesHost(const QSslCertificate &certificate, const QString &host)
{
    const QHostAddress address(host);
    const auto names = certificate.subjectAlternativeNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        if (name.key() == QSsl::IpAddressEntry && !address.isNull() &&
            QHostAddress(name.value()).isEqual(address))
            return true;
        if (name.key() == QSsl::DnsEntry && address.isNull() &&
            name.value().compare(host, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void CertificateDecision::decide(const QWebEngineCertificateError &error, QObject *pinning) const
{
    const QList<QSslCertificate> chain = error.certificateChain();
    const auto *pins = qobject_cast<CertificatePins *>(pinning);
    // No one to ask is no pin; nor is a certificate shown for another host.
    const bool pinned = pins != nullptr && !chain.isEmpty() &&
                        namesHost(chain.first(), error.url().host()) && pins->pinsChain(chain);
    // The error is a handle on the pending decision; acting on a copy decides for the view.
    QWebEngineCertificateError decision = error;
    if (pinned)
        decision.acceptCertificate();
    else
        decision.rejectCertificate();
}
