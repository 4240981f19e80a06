/*
 * Serves a local imitation of the upscaling service over Qt's HTTP server. An upload is checked,
 * its image is enlarged on a worker thread and stored as a JPEG under a fresh id, and the answer
 * names the address where that JPEG can be fetched. The Misbehaviour in the options picks, per
 * upload, either an odd answer sent at once or a twisted way of answering or of serving the stored
 * result later. Stored results live in a hash plus an oldest-first id list that are trimmed
 * together. Responders outlive their handlers through PendingResponse, so a late answer is skipped
 * once the client has gone.
 */
#include "UpscaleServer.h"

#include "JpegSizePatch.h"
#include "LanczosResampler.h"
#include "SlowAnswers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFutureWatcher>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Mode = Misbehaviour::Mode;
using Status = QHttpServerResponder::StatusCode;

// Only these factors are accepted, both in the query and in the form's "scale" part; offeredScale
// checks membership in this array.
constexpr std::array offeredScales{2, 4, 8, 10};
// Quality passed to QImage::save, on its 0 to 100 scale, for every JPEG this server makes.
constexpr int jpegQuality = 90;
// Results are a few megabytes each and a client fetches its result right after the upload, so
// only the latest few are kept.
constexpr qsizetype keptResults = 16;
// A 1024 x 768 photo at 10x is 79 megapixels. Twice that already needs 640 MB of pixels besides
// the resampler's buffer and the JPEG, so larger results are refused.
constexpr qint64 largestResultPixels = 160'000'000;
constexpr int largestJpegSide = 65'500; // JPEG keeps each side in 16 bits
// Far past anything a client could decode, yet an end, for a client that never hangs up.
constexpr qint64 endlessResultLimit = qint64(4) << 30;

// Parses a scale after trimming whitespace: " 4 " gives 4, while "3", "4.0" or text that is not an
// integer gives no value. Callers therefore compare optionals, and an unreadable scale never
// equals a valid one.
std::optional<int> offeredScale(QStringView text)
{
    bool ok = false;
    const int scale = text.trimmed().toInt(&ok);
    if (!ok || std::find(offeredScales.begin(), offeredScales.end(), scale) == offeredScales.end())
        return std::nullopt;
    return scale;
}

// The first part with that exact name wins when a form repeats a name. The pointer points into
// parts and holds only while that list is unchanged.
const FormDataPart *findPart(const QList<FormDataPart> &parts, QByteArrayView name)
{
    const auto found = std::find_if(parts.cbegin(), parts.cend(),
                                    [name](const FormDataPart &part) { return part.name == name; });
    return found == parts.cend() ? nullptr : &*found;
}

// Every rejection uses this JSON shape, {"error": message}, with the given status.
void writeError(QHttpServerResponder &responder, Status status, const QString &message)
{
    responder.write(QJsonDocument(QJsonObject{{u"error"_s, message}}), status);
}

QJsonDocument resultUrlBody(const QString &url)
{
    return QJsonDocument(QJsonObject{{u"result_url"_s, url}});
}

// An empty result means failure: a null image, a buffer that would not open, or encoding that
// failed. Callers treat empty bytes as "could not be enlarged".
QByteArray toJpeg(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, "JPG", jpegQuality))
        return {};
    return jpeg;
}

// Runs on a worker thread through QtConcurrent::run, so it touches no server state; the image
// reaches it as an argument of its own.
QByteArray enlargeToJpeg(const QImage &image, int scale)
{
    return toJpeg(enlargeLanczos3(image, scale));
}

// A few hundred bytes that claim 60000 x 60000 pixels: decoding it in full would need 14 GB.
QByteArray decompressionBombJpeg()
{
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(Qt::gray);
    return withClaimedJpegSize(toJpeg(tile), 60'000, 60'000);
}

} // namespace

// Routes are set here, but nothing is served until listen() binds the HTTP server to a listening
// socket. "<arg>" captures the last path segment, e.g. "abc.jpg" for /results/abc.jpg.
UpscaleServer::UpscaleServer(UpscaleServerOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_http(new QHttpServer(this)),
      m_tcp(new QTcpServer(this))
{
    m_http->route(u"/image-converter/image-upscale-api.php"_s, QHttpServerRequest::Method::Post,
                  [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                      handleUpload(request, std::move(responder));
                  });
    m_http->route(u"/results/<arg>"_s, QHttpServerRequest::Method::Get,
                  [this](const QString &fileName, QHttpServerResponder &&responder) {
                      serveResult(fileName, std::move(responder));
                  });
    m_http->route(u"/remote-config.json"_s, QHttpServerRequest::Method::Get,
                  [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                      serveRemoteConfig(request, std::move(responder));
                  });
}

// Listens only on the loopback address, matching baseAddress(). bind() runs only after listen()
// succeeded. serverPort() reports the port actually in use, so a request for port 0 returns the
// free port the system picked.
quint16 UpscaleServer::listen(quint16 port)
{
    if (!m_tcp->listen(QHostAddress::LocalHost, port))
        return 0;
    m_http->bind(m_tcp);
    return m_tcp->serverPort();
}

quint16 UpscaleServer::port() const
{
    return m_tcp->serverPort();
}

QString UpscaleServer::errorString() const
{
    return m_tcp->errorString();
}

QString UpscaleServer::baseAddress() const
{
    return u"http://127.0.0.1:%1"_s.arg(port());
}

void UpscaleServer::handleUpload(const QHttpServerRequest &request,
                                 QHttpServerResponder &&responder)
{
    const ParsedFormData form = parseFormData(request.value("content-type"_ba), request.body());
    // Recorded and counted before any check, so rejected uploads (wrong key, bad form) still show
    // through lastUpload() and uploadCount().
    m_lastUpload = RecordedUpload{request.url(), request.headers(), form.parts};
    ++m_uploadCount;

    const QUrlQuery query(request.url());
    // The order of checks decides which error a bad request sees: the key first (401), then the
    // query scale, the form's validity, its two parts, and finally the agreement of the two
    // scales, all 400.
    if (query.queryItemValue(u"apikey"_s, QUrl::FullyDecoded) != m_options.apiKey)
        return writeError(responder, Status::Unauthorized, u"invalid api key"_s);
    const auto scale = offeredScale(query.queryItemValue(u"scale"_s, QUrl::FullyDecoded));
    if (!scale)
        return writeError(responder, Status::BadRequest, u"scale must be 2, 4, 8 or 10"_s);
    if (!form.isValid())
        return writeError(responder, Status::BadRequest, form.error);
    const FormDataPart *imagePart = findPart(form.parts, "image");
    const FormDataPart *scalePart = findPart(form.parts, "scale");
    if (!imagePart || !scalePart)
        return writeError(responder, Status::BadRequest,
                          u"the form needs the parts \"image\" and \"scale\""_s);
    // Both scales must name the same offered factor. A form scale of "abc" gives no value, which
    // never equals the query's, so it is rejected too.
    if (offeredScale(QString::fromUtf8(scalePart->body)) != scale)
        return writeError(responder, Status::BadRequest,
                          u"the scale in the form differs from the one in the query"_s);

    QImage image;
    if (!image.loadFromData(imagePart->body))
        return writeError(responder, Status::UnprocessableEntity, u"image cannot be decoded"_s);
    // Products are taken in 64 bits because a 65,500-pixel side squared is over four billion,
    // beyond int. Example: 1000 x 700 at scale 10 gives 10000 x 7000 = 70 million pixels,
    // accepted; 2000 x 1000 at 10 gives 200 million, answered 413.
    const qint64 width = qint64(image.width()) * *scale;
    const qint64 height = qint64(image.height()) * *scale;
    if (width > largestJpegSide || height > largestJpegSide || width * height > largestResultPixels)
        return writeError(responder, Status::PayloadTooLarge, u"image is too large to enlarge"_s);

    answerAcceptedUpload(image, *scale, std::move(responder));
}

void UpscaleServer::answerAcceptedUpload(const QImage &image, int scale,
                                         QHttpServerResponder &&responder)
{
    // The mode is copied now, so a setMisbehaviour() call during the enlargement does not change
    // how this upload is answered.
    const Misbehaviour misbehaviour = m_options.misbehaviour;
    const QByteArray json = "application/json"_ba;
    // These modes answer at once and never enlarge the image; every other mode goes on to the
    // enlargement below.
    switch (misbehaviour.mode) {
    case Mode::EmptyBody:
        return responder.write(QByteArray(), json);
    case Mode::NotUtf8:
        return responder.write("{\"result_url\": \"\xC3\x28\xFF\xFE\"}"_ba, json);
    case Mode::NotJson:
        return responder.write("<html>busy</html>"_ba, "text/html"_ba);
    case Mode::JsonArray:
        return responder.write(QJsonDocument(QJsonArray{u"x"_s}));
    case Mode::ResultUrlNumber:
        return responder.write(QJsonDocument(QJsonObject{{u"result_url"_s, 42}}));
    case Mode::ResultNotImage:
        // Stores bytes that are no JPEG, so the answer itself is well formed but the fetched
        // result fails to decode.
        return responder.write(resultUrlBody(storeResult("not an image"_ba, Serving::Whole)));
    case Mode::HugeDimensions:
        return responder.write(resultUrlBody(storeResult(decompressionBombJpeg(), Serving::Whole)));
    default:
        break;
    }

    // A watcher owned by this server rather than QFuture::then(this, ...): in Qt 6.4 that
    // continuation asserts its context still exists, so destroying the server mid-enlargement
    // would abort the process. The watcher simply goes away with the server.
    auto pending = std::make_shared<PendingResponse>(std::move(responder));
    auto *watcher = new QFutureWatcher<QByteArray>(this);
    // Runs on the server's thread once enlarging ends, and the watcher deletes itself only after
    // result() has been read. An empty JPEG, or a local copy that could not be written, leaves url
    // empty and leads to a 500.
    connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [=, this] {
        const QByteArray jpeg = watcher->result();
        watcher->deleteLater();
        const QString url = jpeg.isEmpty() ? QString() : resultAddress(jpeg, misbehaviour);
        // Delay mode holds the answer back by its delay after enlarging; every other mode answers
        // on the next pass of the event loop.
        const auto delay =
            misbehaviour.mode == Mode::Delay ? misbehaviour.delay : std::chrono::milliseconds(0);
        // The timer's context is the server, so no answer goes out once it is destroyed.
        // responder() is null when the client has already hung up.
        QTimer::singleShot(delay, this, [pending, url, misbehaviour] {
            QHttpServerResponder *responder = pending->responder();
            if (!responder)
                return;
            if (url.isEmpty())
                return writeError(*responder, Status::InternalServerError,
                                  u"image could not be enlarged"_s);
            // Both streaming modes take the responder over, so nothing else may write to it
            // afterwards.
            if (misbehaviour.mode == Mode::OversizeAnswer)
                return streamEndlessAnswer(std::move(*responder), endlessResultLimit);
            if (misbehaviour.mode == Mode::TrickleAnswer)
                return trickleAnswer(std::move(*responder), "application/json"_ba,
                                     resultUrlBody(url).toJson(), misbehaviour.delay);
            // Status500 sends a proper result address, but with status 500.
            responder->write(resultUrlBody(url), misbehaviour.mode == Mode::Status500
                                                     ? Status::InternalServerError
                                                     : Status::Ok);
        });
    });
    watcher->setFuture(QtConcurrent::run(enlargeToJpeg, image, scale));
}

void UpscaleServer::serveResult(const QString &fileName, QHttpServerResponder &&responder)
{
    // Only names ending in ".jpg" can match. "abc.jpg" looks up id "abc", while "abc" or "abc.png"
    // goes straight to 404, as do results already trimmed away by storeResult.
    const auto found =
        fileName.endsWith(u".jpg"_s) ? m_results.constFind(fileName.chopped(4)) : m_results.cend();
    if (found == m_results.cend())
        return writeError(responder, Status::NotFound, u"no such result"_s);
    switch (found->serving) {
    case Serving::Whole:
        return responder.write(found->bytes, "image/jpeg"_ba);
    case Serving::Trickled:
        return trickleAnswer(std::move(responder), "image/jpeg"_ba, found->bytes, found->pause);
    case Serving::Endless:
        return streamEndlessAnswer(std::move(responder), endlessResultLimit);
    // Answers 302 with the JPEG as its body and a Location naming a file: copy of it, so a client
    // that follows redirects is sent to the local file.
    case Serving::RedirectedToFile:
        return responder.write(found->bytes,
                               {{"Content-Type"_ba, "image/jpeg"_ba},
                                {"Location"_ba, localCopyAddress(found->bytes).toUtf8()}},
                               Status::Found);
    case Serving::Truncated:
        break;
    }

    // Promises the whole file, sends half, then hangs up, as a connection dropped mid-download
    // looks to the client. disconnectFromHost() lets the written half go out first; abort()
    // would discard it.
    responder.writeStatusLine(Status::Ok);
    responder.writeHeader("Content-Type"_ba, "image/jpeg"_ba);
    // Example: a 1001-byte JPEG is announced as 1001 bytes, 500 are written (integer halving), and
    // then the connection closes.
    responder.writeHeader("Content-Length"_ba, QByteArray::number(found->bytes.size()));
    responder.writeBody(found->bytes.first(found->bytes.size() / 2));
    responder.socket()->disconnectFromHost();
}

void UpscaleServer::serveRemoteConfig(const QHttpServerRequest &request,
                                      QHttpServerResponder &&responder)
{
    const QByteArray &document = m_options.remoteConfig;
    // An empty document, which setRemoteConfig() can set, makes this route answer 404.
    if (document.isEmpty())
        return writeError(responder, Status::NotFound, u"no remote configuration"_s);
    // The ETag is the first 16 hex digits of the document's SHA-256 in double quotes. It changes
    // whenever the document does and stays the same across restarts for an unchanged document.
    const QByteArray etag =
        '"' + QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex().left(16) + '"';
    // Compared byte for byte with the header, so a weak tag (W/...), a list of tags or "*" does
    // not match and gets the full document with 200.
    if (request.value("If-None-Match"_ba) == etag) {
        responder.write({{"ETag"_ba, etag}}, Status::NotModified);
        return;
    }
    responder.write(document, {{"Content-Type"_ba, "application/json"_ba}, {"ETag"_ba, etag}});
}

// Modes not listed here, including Delay, Status500 and TrickleAnswer, store the JPEG to be served
// whole.
QString UpscaleServer::resultAddress(const QByteArray &jpeg, const Misbehaviour &misbehaviour)
{
    switch (misbehaviour.mode) {
    case Mode::ResultUrlFile:
        return localCopyAddress(jpeg);
    case Mode::ResultUrlData:
        // Inlines the whole JPEG in the address, so nothing is stored and the address is about a
        // third larger than the JPEG itself.
        return u"data:image/jpeg;base64,"_s + QString::fromLatin1(jpeg.toBase64());
    case Mode::TruncatedResult:
        return storeResult(jpeg, Serving::Truncated);
    case Mode::TrickleResult:
        return storeResult(jpeg, Serving::Trickled, misbehaviour.delay);
    case Mode::OversizeResult:
        return storeResult(jpeg, Serving::Endless);
    case Mode::RedirectToFile:
        return storeResult(jpeg, Serving::RedirectedToFile);
    default:
        return storeResult(jpeg, Serving::Whole);
    }
}

QString UpscaleServer::localCopyAddress(const QByteArray &jpeg)
{
    // The file is a child of the server, so it stays on disk until the server is destroyed, when
    // QTemporaryFile's auto-removal deletes it. QTemporaryFile replaces XXXXXX with a unique part.
    auto *file =
        new QTemporaryFile(QDir::tempPath() + u"/brisvale-upscale-server-XXXXXX.jpg"_s, this);
    // A failed open, a short write or a failed flush gives the empty address; in ResultUrlFile
    // mode that empty address leads to a 500.
    if (!file->open() || file->write(jpeg) != jpeg.size() || !file->flush())
        return {};
    return QUrl::fromLocalFile(file->fileName()).toString();
}

QString UpscaleServer::storeResult(QByteArray bytes, Serving serving,
                                   std::chrono::milliseconds pause)
{
    // A random UUID without braces names the result in its address, so ids do not repeat in
    // practice.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_results.insert(id, StoredResult{std::move(bytes), serving, pause});
    m_resultOrder.append(id);
    // The hash and the order list grow and shrink together. On the 17th store the oldest id is
    // dropped from both, so at most 16 results can be fetched.
    if (m_resultOrder.size() > keptResults)
        m_results.remove(m_resultOrder.takeFirst());
    return baseAddress() + u"/results/"_s + id + u".jpg"_s;
}
