/*
 * Builds multipart/form-data bodies by hand and sends them, or plain GETs, over real loopback HTTP
 * through the client's one QNetworkAccessManager. It then turns each QNetworkReply into a
 * ServerAnswer. The start methods hand back a live reply, so a test can watch it, time it or abort
 * it. upload and get pass that reply straight to finish, which blocks until the reply completes
 * and then schedules its deletion. The free helpers make the JPEG, the two form fields and the
 * query string that the app sends.
 */
#include "LoopbackClient.h"

#include <QBuffer>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QUrlQuery>

namespace {

// One fixed boundary serves every body, and startUpload names it in the Content-Type header so the
// server can split the parts.
const QByteArray boundary = QByteArrayLiteral("brisvale-test-boundary-7f3a");

// Each field becomes a delimiter line, a Content-Disposition header with an optional filename, a
// Content-Type line only when contentType is not empty, a blank line and the raw body; the closing
// delimiter carries two trailing dashes.
QByteArray formBody(const QList<UploadField> &fields)
{
    QByteArray body;
    for (const UploadField &field : fields) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field.name + '"';
        if (field.fileName)
            body += "; filename=\"" + *field.fileName + '"';
        body += "\r\n";
        if (!field.contentType.isEmpty())
            body += "Content-Type: " + field.contentType + "\r\n";
        body += "\r\n" + field.body + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

} // namespace

QNetworkReply *LoopbackClient::startUpload(const QString &baseAddress, const QString &query,
                                           const QList<UploadField> &fields)
{
    QUrl url(baseAddress + QStringLiteral("/image-converter/image-upscale-api.php"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=" + boundary));
    return m_network.post(request, formBody(fields));
}

ServerAnswer LoopbackClient::upload(const QString &baseAddress, const QString &query,
                                    const QList<UploadField> &fields)
{
    return finish(startUpload(baseAddress, query, fields));
}

ServerAnswer LoopbackClient::get(const QUrl &url)
{
    return finish(startGet(url));
}

QNetworkReply *LoopbackClient::startGet(const QUrl &url)
{
    QNetworkRequest request(url);
    // With the manual policy a 3xx reply becomes the answer itself, with its Location header, and
    // the target is never fetched.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return m_network.get(request);
}

ServerAnswer LoopbackClient::finish(QNetworkReply *reply)
{
    // Waits at most a minute for the finished signal; a reply that has already finished needs no
    // wait, since it would not emit the signal again.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(60'000);
    }
    ServerAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.error = reply->error();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 marks a reply with no Content-Length header, so it cannot be confused with a declared
    // length of zero.
    answer.contentLength = length.isValid() ? length.toLongLong() : -1;
    answer.location = reply->rawHeader("Location");
    answer.body = reply->readAll();
    // The reply is freed on a later event-loop pass, so the caller must not touch the pointer
    // after finish returns.
    reply->deleteLater();
    return answer;
}

QByteArray jpegOf(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps colours close to the source, which the pixel comparisons after an
    // enlargement depend on.
    image.save(&buffer, "JPG", 95);
    return jpeg;
}

QList<UploadField> appUpload(const QByteArray &jpeg, const QByteArray &scale)
{
    return {{"image", QByteArray("IMG_2040.jpeg"), "image/jpeg", jpeg}, {"scale", {}, {}, scale}};
}

QString appQuery(const QString &scale, const QString &apiKey)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("scale"), scale);
    query.addQueryItem(QStringLiteral("apikey"), apiKey);
    // FullyEncoded percent-encodes the values, so the string can be used as a URL query exactly as
    // it stands.
    return query.toString(QUrl::FullyEncoded);
}
