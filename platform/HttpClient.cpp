#include "HttpClient.h"

#include "PinnedCertificates.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryFile>

#include <qcoro/qcoronetworkreply.h>

namespace {

QString dispositionOf(const FormPart &part)
{
    QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(part.name);
    if (part.fileName)
        disposition += QStringLiteral("; filename=\"%1\"").arg(*part.fileName);
    return disposition;
}

qint64 encodedSize(const QList<FormPart> &parts)
{
    // Boundary lines and part headers add a few hundred bytes at most; what matters for the
    // threshold is the bodies.
    qint64 size = 0;
    for (const FormPart &part : parts)
        size += part.body.size() + 128 + dispositionOf(part).size();
    return size;
}

QString descriptionOf(QNetworkReply::NetworkError code, const QString &qtDescription)
{
    switch (code) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // Only our transfer time-out cancels a request, and callers look for these words.
        return QStringLiteral("The request timed out.");
    default:
        return qtDescription;
    }
}

// Connection and proxy failures always are; any other code counts only when no HTTP status came
// back, since Qt also reports plain error statuses (400 as a protocol error, 404 as a content
// error) and such an answer still carries its body.
bool isTransferFailure(QNetworkReply::NetworkError code, int status)
{
    if (code > QNetworkReply::NoError && code < QNetworkReply::ContentAccessDenied)
        return true;
    return code != QNetworkReply::NoError && status == 0;
}

// The system's authorities and the build's pinned certificates. Every request carries it, so the
// first one to a host sets up its connection with it (the connection cache ignores a
// configuration that a later request to the same host brings).
QSslConfiguration trustedTls()
{
    static const QSslConfiguration tls = [] {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(PinnedCertificates::all());
        return configuration;
    }();
    return tls;
}

} // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout)
    : m_timeout(timeout), m_manager(new QNetworkAccessManager)
{}

HttpClient::~HttpClient()
{
    delete m_manager;
}

HttpClient::Form HttpClient::makeForm(const QList<FormPart> &parts, qint64 memoryThreshold)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const bool streamed = encodedSize(parts) > memoryThreshold;
    for (const FormPart &part : parts) {
        QHttpPart httpPart;
        httpPart.setRawHeader("Content-Disposition", dispositionOf(part).toUtf8());
        if (part.contentType)
            httpPart.setRawHeader("Content-Type", part.contentType->toUtf8());
        auto *file = streamed ? new QTemporaryFile(form) : nullptr;
        if (file != nullptr && file->open() && file->write(part.body) == part.body.size() &&
            file->seek(0)) {
            httpPart.setBodyDevice(file);
        } else {
            httpPart.setBody(part.body);
        }
        form->append(httpPart);
    }
    return {form, streamed};
}

QCoro::Task<HttpAnswer> HttpClient::upload(QList<FormPart> parts, QUrl url, qint64 memoryThreshold,
                                           QByteArray method,
                                           QList<QPair<QByteArray, QByteArray>> headers)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_timeout.count()));
    request.setSslConfiguration(trustedTls());
    for (const auto &[name, value] : std::as_const(headers))
        request.setRawHeader(name, value);
    const Form form = makeForm(parts, memoryThreshold);
    QNetworkReply *reply = m_manager->sendCustomRequest(request, method, form.multiPart);
    form.multiPart->setParent(reply);
    // Awaited as a named task: g++ 12 destroys temporaries of an awaited expression twice.
    const QCoro::Task<HttpAnswer> finishing = finish(reply);
    co_return co_await finishing;
}

QCoro::Task<HttpAnswer> HttpClient::get(QUrl url, QList<QPair<QByteArray, QByteArray>> headers)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_timeout.count()));
    request.setSslConfiguration(trustedTls());
    for (const auto &[name, value] : std::as_const(headers))
        request.setRawHeader(name, value);
    const QCoro::Task<HttpAnswer> finishing = finish(m_manager->get(request));
    co_return co_await finishing;
}

QCoro::Task<HttpAnswer> HttpClient::send(QByteArray method, QUrl url, QByteArray body,
                                         QList<QPair<QByteArray, QByteArray>> headers)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_timeout.count()));
    request.setSslConfiguration(trustedTls());
    for (const auto &[name, value] : std::as_const(headers))
        request.setRawHeader(name, value);
    const QCoro::Task<HttpAnswer> finishing =
        finish(m_manager->sendCustomRequest(request, method, body));
    co_return co_await finishing;
}

QCoro::Task<HttpAnswer> HttpClient::finish(QNetworkReply *reply)
{
    co_await reply;
    reply->deleteLater();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.headers = reply->rawHeaderPairs();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        answer.declaredLength = length.toLongLong();
    // An HTTP error status still carries a usable answer; only failures of the transfer itself
    // are the client's own errors.
    const QNetworkReply::NetworkError code = reply->error();
    if (isTransferFailure(code, answer.status)) {
        answer.error = Error{QString::fromLatin1(errorDomain), int(code),
                             descriptionOf(code, reply->errorString())};
        co_return answer;
    }
    const QByteArray body = reply->readAll();
    if (!body.isEmpty())
        answer.body = body;
    co_return answer;
}

QByteArray HttpAnswer::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
