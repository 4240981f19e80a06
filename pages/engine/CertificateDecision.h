#pragma once

#include <QObject>
#include <QtQml/qqml.h>
#include <QWebEngineCertificateError>

// Decides a web view's certificate error by the pins of the app: `pinning` (the pages'
// WebViewCoordinator, as CertificatePins) is asked whether it pins the chain, and the
// certificate is accepted on its answer, for a host that the certificate itself names; everything
// else is rejected. The pins live in the app; this side only reads the chain and the address out of
// WebEngine's error.
class CertificateDecision : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void decide(const QWebEngineCertificateError &error, QObject *pinning) const;
};
