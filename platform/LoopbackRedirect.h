#pragma once

#include <QAbstractHttpServer>
#include <QUrl>
#include <QVariantMap>

// The loopback address that an identity provider sends the person's browser back to. Any local
// process can reach it too, so each connection is read on its own and only the one request that
// carries the sign-in's `state` counts: its parameters come out once, through `answered`, and
// listening ends. Every other request is answered as unknown and otherwise ignored whole; one
// that looks like an answer leaves a console line, its texts escaped.
class LoopbackRedirect : public QAbstractHttpServer {
    Q_OBJECT
public:
    LoopbackRedirect(QString state, QByteArray answeredPage, QObject *parent = nullptr);

    // Listens on 127.0.0.1 only (0 takes any free port); false when the port cannot be had.
    bool listen(quint16 port);
    // The redirect address to give the provider: http://127.0.0.1:PORT/
    QUrl address() const;
    // Stops listening; a request on a connection that is already open is still ignored.
    void close();

signals:
    // The matching request's parameters (form-decoded texts), the state among them.
    void answered(const QVariantMap &parameters);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QString m_state;
    QByteArray m_answeredPage;
    quint16 m_port = 0;
    bool m_answered = false;
};
