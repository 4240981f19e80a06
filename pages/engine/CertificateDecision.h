#pragma once

#include <QObject>
#include <QtQml/qqml.h>
#include <QWebEngineCertificateError>

// Decides a web view's certificate error by the pins of the app: `pinning` (the pages'
// WebViewCoordinator) is asked whether it pins the chain, given in DER, and the certificate is
// accepted or rejected on its answer. The pins live in the app; this side only reads the chain
// out of WebEngine's error.
class CertificateDecision : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void decide(const QWebEngineCertificateError &error, QObject *pinning) const;
};
