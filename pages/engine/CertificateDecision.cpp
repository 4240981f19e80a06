#include "CertificateDecision.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QWebEngineCertificateError>

void CertificateDecision::decide(const QWebEngineCertificateError &error, QObject *pinning) const
{
    QList<QByteArray> chain;
    for (const QSslCertificate &certificate : error.certificateChain())
        chain.append(certificate.toDer());
    bool pinned = false;
    // No one to ask, or no answer, is no pin.
    if (pinning != nullptr)
        QMetaObject::invokeMethod(pinning, "pinsChain", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, pinned), Q_ARG(QList<QByteArray>, chain));
    // The error is a handle on the pending decision; acting on a copy decides for the view.
    QWebEngineCertificateError decision = error;
    if (pinned)
        decision.acceptCertificate();
    else
        decision.rejectCertificate();
}
