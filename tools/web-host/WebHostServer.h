#pragma once

#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

class QHttpServer;
class QHttpServerRequest;

// The app's web host on 127.0.0.1, over HTTPS only:
//   GET /wellness/terms.php    the terms of use
//   GET /wellness/privacy.php  the privacy policy
// A query with the key "dark" (the app adds "&dark" in the dark appearance) gives the dark page.
// Every other address answers 404.
class WebHostServer : public QObject {
    Q_OBJECT

public:
    WebHostServer(const QSslCertificate &certificate, const QSslKey &key,
                  QObject *parent = nullptr);
    // The certificate and key that the build made (see tools/web-host/CMakeLists.txt).
    static QSslCertificate builtCertificate();
    static QSslKey builtKey();

    // Starts listening on 127.0.0.1; port 0 picks a free one. Returns the port in use, or 0 when
    // it cannot listen.
    quint16 listen(quint16 port = 0);
    // "127.0.0.1:PORT": a host text as the app's build values hold it, without a scheme.
    QString host() const;

private:
    QHttpServer *m_http = nullptr;
    quint16 m_port = 0;
};
