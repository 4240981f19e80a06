#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QString>

// Plain HTTP pages on a free port of 127.0.0.1, each path answering its HTML; "localhost"
// reaches the same server under another host name.
class LocalPages {
public:
    LocalPages() { m_port = m_http.listen(QHostAddress::LocalHost, 0); }

    bool isListening() const { return m_port != 0; }

    void add(const QString &path, const QByteArray &html)
    {
        m_http.route(path, [html] { return QHttpServerResponse("text/html", html); });
    }

    QString address(const QString &host, const QString &path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(m_port).arg(path);
    }

private:
    QHttpServer m_http;
    quint16 m_port = 0;
};
