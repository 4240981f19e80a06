#include "ImageUpscalerService.h"

#include "BrisvaleConfig.h"
#include "Console.h"
#include "Documents.h"
#include "HttpClient.h"
#include "ImageCoding.h"
#include "Queues.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <QUuid>

#include <qcoro/qcorofuture.h>

namespace {

constexpr double uploadJpegQuality = 1.0;
const QString endpointPath = QStringLiteral("/image-converter/image-upscale-api.php");

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The enlarged image's address, when the answer is a JSON object whose "result_url" is a text
// that reads as an address.
std::optional<QUrl> resultUrl(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue member = document.object().value(QStringLiteral("result_url"));
    if (!document.isObject() || !member.isString() || member.toString().isEmpty())
        return std::nullopt;
    QUrl url(member.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The image in a downloaded body, whose file is removed once read.
DownloadResult imageFromDownload(const QString &path)
{
    std::optional<QImage> image;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        // Mapped rather than read: a body may be over a gigabyte, and the decoder only needs to
        // look at it.
        if (const uchar *mapped = file.map(0, file.size()))
            image = ImageCoding::decodeImage(
                QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size()));
    }
    file.remove();
    if (!image)
        return ImageUpscalerService::makeError(ImageUpscalerService::DownloadFailed);
    return *image;
}

QCoro::Task<> fetchImage(HttpClient &http, QUrl url, qint64 largest, QObject *owner,
                         ImageUpscalerService::DownloadCompletion completion)
{
    const QCoro::Task<HttpDownload> fetching =
        http.download(std::move(url), Documents::directory(), largest);
    const HttpDownload download = co_await fetching;
    // Resumed only while the client lives, and the owner outlives it.
    if (download.error) {
        // A time-out keeps its words, so that the caller can tell a busy service.
        const Error error =
            HttpClient::isTimeout(*download.error)
                ? *download.error
                : ImageUpscalerService::makeError(ImageUpscalerService::DownloadFailed);
        MainQueue::async([completion, error] { completion(error); }, owner);
        co_return;
    }
    whenFinished(QtConcurrent::run(imageFromDownload, download.filePath), owner,
                 std::move(completion));
}

} // namespace

UpscaleEndpoint UpscaleEndpoint::configured()
{
    return {QUrl(QString::fromUtf8(BrisvaleConfig::upscaleHost)),
            QString::fromUtf8(BrisvaleConfig::upscaleApiKey)};
}

ImageUpscalerService::ImageUpscalerService(UserDefaults &defaults, UpscaleEndpoint endpoint)
    : m_defaults(defaults), m_endpoint(std::move(endpoint)),
      m_http(std::make_unique<HttpClient>(m_endpoint.timeout, m_endpoint.deadline))
{}

ImageUpscalerService::~ImageUpscalerService() = default;

Error ImageUpscalerService::makeError(ErrorCode code)
{
    switch (code) {
    case ParseFailed:
        return {errorDomain, code,
                QStringLiteral("Failed to parse response or extract result URL")};
    case ImageNotEncodable:
        return {errorDomain, code, QStringLiteral("The image could not be encoded as JPEG")};
    case DownloadFailed:
        return {errorDomain, code, QStringLiteral("The enlarged image could not be downloaded")};
    }
    return {errorDomain, code, QString()};
}

QUrl ImageUpscalerService::uploadAddress(const QString &scale) const
{
    // The query is joined as it stands: the scale and the key are plain letters and digits.
    const QString base = m_endpoint.baseAddress.toString(QUrl::StripTrailingSlash);
    return QUrl(base + endpointPath + QStringLiteral("?scale=") + scale +
                QStringLiteral("&apikey=") + m_endpoint.apiKey);
}

QCoro::Task<> ImageUpscalerService::uploadImage(QImage image, QString scale, Completion completion)
{
    const QUrl address = uploadAddress(scale);
    const QList<QPair<QByteArray, QByteArray>> headers;
    // Every awaited operation is a named object: g++ 12 destroys temporaries of an awaited
    // expression twice.
    const QFuture<QByteArray> encoding =
        QtConcurrent::run([image] { return ImageCoding::jpegData(image, uploadJpegQuality); });
    const QByteArray jpeg = co_await encoding;
    if (jpeg.isEmpty()) {
        Console::print(QStringLiteral("Image not found"));
        completion(makeError(ImageNotEncodable));
        co_return;
    }
    Console::print(QStringLiteral("fetching upscaled image"));

    const QList<FormPart> parts = {
        {QStringLiteral("image"), QStringLiteral("IMG_2040.jpeg"), QStringLiteral("image/jpeg"),
         jpeg},
        {QStringLiteral("scale"), std::nullopt, std::nullopt, scale.toUtf8()},
    };
    const QCoro::Task<HttpAnswer> uploading =
        m_http->upload(parts, address, multipartMemoryThreshold, "POST", headers);
    const HttpAnswer answer = co_await uploading;

    if (answer.error) {
        completion(*answer.error);
        Console::print(QStringLiteral("Error: ") + answer.error->localizedDescription);
        co_return;
    }
    // An answer with nothing usable in it ends the call like any unreadable answer, so the
    // caller never waits for a completion that would not come.
    const std::optional<QString> text = answer.body ? strictUtf8(*answer.body) : std::nullopt;
    if (!text) {
        completion(makeError(ParseFailed));
        co_return;
    }
    Console::print(QStringLiteral("Response: ") + *text);
    const std::optional<QUrl> url = resultUrl(*answer.body);
    if (!url) {
        completion(makeError(ParseFailed));
        co_return;
    }

    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The upload's bytes are the picked image at quality 1.0 already; encoding it again would give
    // the same bytes at the cost of a second encode on the GUI thread.
    const QString originalPath = saveJpegToDocuments(jpeg, id + QStringLiteral("_original.jpg"));
    downloadImage(*url, [this, id, originalPath, completion](const DownloadResult &downloaded) {
        finishDownload(downloaded, id, originalPath, completion);
    });
}

void ImageUpscalerService::downloadImage(const QUrl &url, DownloadCompletion completion)
{
    fetchImage(*m_http, url, m_endpoint.largestResult, &m_lifetime, std::move(completion));
}

void ImageUpscalerService::finishDownload(const DownloadResult &downloaded, const QString &id,
                                          const QString &originalPath, const Completion &completion)
{
    if (const auto *error = std::get_if<Error>(&downloaded)) {
        completion(*error);
        return;
    }
    // A 10x result takes a second to encode: off the GUI thread, and delivered only while this
    // service lives.
    const QString fileName = id + QStringLiteral("_upscaled.png");
    whenFinished(QtConcurrent::run(saveImageToDocuments, std::get<QImage>(downloaded), fileName),
                 &m_lifetime, [this, id, originalPath, completion](const QString &upscaledPath) {
                     const ImagePairModel pair{id, originalPath, upscaledPath, Timestamp::now()};
                     completion(pair);
                     storeImagePair(pair);
                 });
}
