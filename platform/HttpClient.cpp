#include "HttpClient.h"

#include "PinnedCertificates.h"

#include <QDir>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>
#include <QTemporaryFile>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>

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

const QString timedOutText = QStringLiteral("The request timed out.");

// Pieces of a download wait in the reply's buffer until they are written to the file; a full
// buffer makes Qt stop reading the socket, so a fast sender cannot fill the memory.
constexpr qint64 downloadBufferBytes = 1 << 20;

QString descriptionOf(QNetworkReply::NetworkError code, const QString &qtDescription)
{
    switch (code) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // Qt's transfer time-out cancels a request, and callers look for these words. The
        // client's own stops are told apart before this.
        return timedOutText;
    default:
        return qtDescription;
    }
}

// Connection and proxy failures always are, and so is a redirect to an address Qt does not speak
// (it ends as an unknown protocol while the status is the redirect's). Any other code counts only
// when no HTTP status came back, since Qt also reports plain error statuses (400 as a protocol
// error, 404 as a content error) and such an answer still carries its body.
bool isTransferFailure(QNetworkReply::NetworkError code, int status)
{
    if (code > QNetworkReply::NoError && code < QNetworkReply::ContentAccessDenied)
        return true;
    if (code == QNetworkReply::ProtocolUnknownError)
        return true;
    return code != QNetworkReply::NoError && status == 0;
}

// What a pinned certificate brings because no authority signed it, and only that: it is
// forgiven these, and nothing else, so that its name (the host asked for must be its own), its
// dates and its signature are checked as any other's. Every other certificate is verified against
// the system's authorities alone.
bool forgivable(const QList<QSslError> &errors, const QList<QSslCertificate> &chain)
{
    if (!PinnedCertificates::pins(chain))
        return false;
    return std::all_of(errors.cbegin(), errors.cend(), [&chain](const QSslError &error) {
        return error.error() == QSslError::SelfSignedCertificate &&
               error.certificate() == chain.first();
    });
}

Error clientError(int code, const QString &description)
{
    return {QString::fromLatin1(HttpClient::errorDomain), code, description};
}

// Qt would also read file: and data: addresses, which no answer of a web service may name.
std::optional<Error> refusalOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return std::nullopt;
    return clientError(QNetworkReply::ProtocolUnknownError,
                       QStringLiteral("Only http and https addresses are fetched."));
}

std::optional<HttpAnswer> refusedAnswer(const QUrl &url)
{
    HttpAnswer answer;
    answer.error = refusalOf(url);
    return answer.error ? std::optional(answer) : std::nullopt;
}

// Why the client ended a transfer itself.
enum class Stop { None, Deadline, TooLarge, NotStored };

// Watches one reply for the client: ends it at the deadline, lets a pinned certificate through
// on the connection that presents it, and, for a download, writes each piece of the body to a
// file as it comes, ending the transfer once more than the limit has come.
// A child of the reply, so the file goes with a reply that is dropped unfinished.
class ReplyWatch : public QObject {
public:
    ReplyWatch(QNetworkReply *reply, std::chrono::milliseconds deadline)
        : QObject(reply), m_reply(reply)
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { stop(Stop::Deadline); });
        connect(reply, &QNetworkReply::finished, &m_deadline, &QTimer::stop);
        m_deadline.start(deadline);
        // Also on the connection of a redirect's target. Forgiving these errors holds for this
        // connection only; any other host or port is verified on its own.
        connect(reply, &QNetworkReply::sslErrors, this, [reply](const QList<QSslError> &errors) {
            if (forgivable(errors, reply->sslConfiguration().peerCertificateChain()))
                reply->ignoreSslErrors(errors);
        });
    }

    void streamInto(QTemporaryFile *file, qint64 maxBytes)
    {
        file->setParent(this);
        m_file = file;
        m_maxBytes = maxBytes;
        m_reply->setReadBufferSize(downloadBufferBytes);
        connect(m_reply, &QIODevice::readyRead, this, &ReplyWatch::storeArrived);
    }

    // For an answer held in memory: ends the transfer as soon as its declared or arrived length
    // passes `maxBytes`, before the whole of it is held.
    void limitTo(qint64 maxBytes)
    {
        connect(m_reply, &QNetworkReply::downloadProgress, this,
                [this, maxBytes](qint64 received, qint64 total) {
                    if (m_stop == Stop::None && (received > maxBytes || total > maxBytes))
                        stop(Stop::TooLarge);
                });
    }

    // Writes what has arrived; called for each piece and once more after the end.
    void storeArrived()
    {
        if (m_stop != Stop::None)
            return;
        const QByteArray piece = m_reply->readAll();
        m_stored += piece.size();
        if (m_stored > m_maxBytes)
            return stop(Stop::TooLarge);
        if (m_file->write(piece) != piece.size())
            return stop(Stop::NotStored);
    }

    Stop reason() const { return m_stop; }
    qint64 stored() const { return m_stored; }
    QString fileError() const { return m_file->errorString(); }

    QString keepFile()
    {
        m_file->setAutoRemove(false);
        m_file->close();
        return m_file->fileName();
    }

    void discardFile() { m_file->remove(); }

private:
    // Aborting finishes the reply at once, and with it whatever awaits it: nothing may follow.
    void stop(Stop why)
    {
        m_stop = why;
        m_reply->abort();
    }

    QNetworkReply *m_reply;
    QTimer m_deadline;
    Stop m_stop = Stop::None;
    QTemporaryFile *m_file = nullptr;
    qint64 m_maxBytes = 0;
    qint64 m_stored = 0;
};

// The client's own error for a finished reply, if any.
std::optional<Error> errorOf(QNetworkReply *reply, const ReplyWatch &watch, int status)
{
    switch (watch.reason()) {
    case Stop::Deadline:
        return clientError(QNetworkReply::TimeoutError, timedOutText);
    case Stop::TooLarge:
        return clientError(HttpClient::BodyTooLarge,
                           QStringLiteral("The answer is larger than allowed."));
    case Stop::NotStored:
        return clientError(HttpClient::BodyNotStored,
                           QStringLiteral("The answer could not be stored: ") + watch.fileError());
    case Stop::None:
        break;
    }
    const QNetworkReply::NetworkError code = reply->error();
    if (isTransferFailure(code, status))
        return clientError(int(code), descriptionOf(code, reply->errorString()));
    return std::nullopt;
}

std::optional<qint64> declaredLengthOf(const QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? std::optional(length.toLongLong()) : std::nullopt;
}

} // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
    : m_timeout(timeout), m_deadline(deadline), m_manager(new QNetworkAccessManager)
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

QNetworkRequest HttpClient::request(const QUrl &url,
                                    const QList<QPair<QByteArray, QByteArray>> &headers) const
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_timeout.count()));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

QCoro::Task<HttpAnswer> HttpClient::upload(QList<FormPart> parts, QUrl url, qint64 memoryThreshold,
                                           QByteArray method,
                                           QList<QPair<QByteArray, QByteArray>> headers)
{
    if (const std::optional<HttpAnswer> refused = refusedAnswer(url))
        co_return *refused;
    const Form form = makeForm(parts, memoryThreshold);
    QNetworkReply *reply =
        m_manager->sendCustomRequest(request(url, headers), method, form.multiPart);
    form.multiPart->setParent(reply);
    // Awaited as a named task: g++ 12 destroys temporaries of an awaited expression twice.
    const QCoro::Task<HttpAnswer> finishing = finish(reply);
    co_return co_await finishing;
}

QCoro::Task<HttpAnswer> HttpClient::get(QUrl url, QList<QPair<QByteArray, QByteArray>> headers)
{
    if (const std::optional<HttpAnswer> refused = refusedAnswer(url))
        co_return *refused;
    const QCoro::Task<HttpAnswer> finishing = finish(m_manager->get(request(url, headers)));
    co_return co_await finishing;
}

QCoro::Task<HttpAnswer> HttpClient::send(QByteArray method, QUrl url, QByteArray body,
                                         QList<QPair<QByteArray, QByteArray>> headers)
{
    if (const std::optional<HttpAnswer> refused = refusedAnswer(url))
        co_return *refused;
    const QCoro::Task<HttpAnswer> finishing =
        finish(m_manager->sendCustomRequest(request(url, headers), method, body));
    co_return co_await finishing;
}

QCoro::Task<HttpAnswer> HttpClient::finish(QNetworkReply *reply)
{
    auto *watch = new ReplyWatch(reply, m_deadline);
    watch->limitTo(largestAnswer);
    co_await reply;
    reply->deleteLater();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.headers = reply->rawHeaderPairs();
    answer.declaredLength = declaredLengthOf(reply);
    // An HTTP error status still carries a usable answer; only failures of the transfer itself
    // are the client's own errors.
    answer.error = errorOf(reply, *watch, answer.status);
    if (answer.error)
        co_return answer;
    const QByteArray body = reply->readAll();
    if (!body.isEmpty())
        answer.body = body;
    co_return answer;
}

QCoro::Task<HttpDownload> HttpClient::download(QUrl url, QString directory, qint64 maxBytes)
{
    HttpDownload result;
    result.error = refusalOf(url);
    if (result.error)
        co_return result;
    // Named so that a look at the folder tells what it is; removed unless the body came whole.
    auto file = std::make_unique<QTemporaryFile>(
        QDir(directory).filePath(QStringLiteral("download-XXXXXX.part")));
    if (!file->open()) {
        result.error =
            clientError(BodyNotStored,
                        QStringLiteral("The answer could not be stored: ") + file->errorString());
        co_return result;
    }
    QNetworkReply *reply = m_manager->get(request(url, {}));
    auto *watch = new ReplyWatch(reply, m_deadline);
    watch->streamInto(file.release(), maxBytes);
    co_await reply;
    watch->storeArrived();
    reply->deleteLater();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = errorOf(reply, *watch, result.status);
    const std::optional<qint64> declared = declaredLengthOf(reply);
    if (!result.error && declared && *declared != watch->stored())
        result.error = clientError(BodyCutShort, QStringLiteral("The answer was cut short."));
    if (result.error) {
        watch->discardFile();
        co_return result;
    }
    result.filePath = watch->keepFile();
    co_return result;
}

bool HttpClient::isTimeout(const Error &error)
{
    return error.domain == QLatin1String(errorDomain) &&
           (error.code == QNetworkReply::TimeoutError ||
            error.code == QNetworkReply::OperationCanceledError);
}

QByteArray HttpAnswer::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
