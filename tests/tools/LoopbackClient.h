#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <optional>

// One field of a hand-built multipart/form-data upload; building it by hand lets a test send
// forms a well-behaved client never would.
struct UploadField {
    QByteArray name;
    std::optional<QByteArray> fileName;
    QByteArray contentType;
    QByteArray body;
};

struct ServerAnswer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    qint64 contentLength = -1; // as declared by the server; -1 when it declared none
    QByteArray location;       // the Location header of a redirect
    QByteArray body;

    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

// Talks to a server over real loopback HTTP and waits for each answer.
class LoopbackClient {
public:
    QNetworkReply *startUpload(const QString &baseAddress, const QString &query,
                               const QList<UploadField> &fields);
    ServerAnswer upload(const QString &baseAddress, const QString &query,
                        const QList<UploadField> &fields);
    // A GET that follows no redirect, so a test sees the redirect itself.
    ServerAnswer get(const QUrl &url);
    QNetworkReply *startGet(const QUrl &url);
    // Waits for a reply started elsewhere and deletes it.
    static ServerAnswer finish(QNetworkReply *reply);

private:
    QNetworkAccessManager m_network;
};

QByteArray jpegOf(const QImage &image);
// The two fields the app sends, in its order: the photo, then the scale as text.
QList<UploadField> appUpload(const QByteArray &jpeg, const QByteArray &scale);
QString appQuery(const QString &scale, const QString &apiKey);
