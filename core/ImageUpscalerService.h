#pragma once

#include "Error.h"
#include "ImageCoding.h"
#include "ImagePairModel.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class HttpClient;
class UserDefaults;

// Where the upscale service is, how long to wait for it and how much to take from it.
struct UpscaleEndpoint {
    // Pixels at eight bytes each, the most any format that decoding accepts can take (16-bit
    // RGBA, stored uncompressed), plus room for headers, metadata and a format's framing.
    static constexpr qint64 largestDecodableBody =
        ImageCoding::maxDecodedPixels * 8 + 64 * 1024 * 1024;

    QUrl baseAddress;
    QString apiKey;
    // A phone-sized upload or a 10x result far larger than it may pause; a minute without a byte
    // moving is what users know as "the server is busy".
    std::chrono::milliseconds timeout{60'000};
    // A transfer that never pauses that long may still crawl. Ten minutes carry a 10x result of
    // 40 MB at half a megabit a second; an upload's answer, which waits for the enlarging, gets
    // as long.
    std::chrono::milliseconds deadline{600'000};
    // A result larger than this is no image the app could decode.
    qint64 largestResult = largestDecodableBody;

    // The service this build is configured for.
    static UpscaleEndpoint configured();
};

using UpscaleResult = std::variant<ImagePairModel, Error>;
// The downloaded image, or why there is none.
using DownloadResult = std::variant<QImage, Error>;

// The client of the upscale service, and the keeper of the history it produces: the two image
// files of each pair in the documents directory and the list of pairs in the user defaults.
class ImageUpscalerService {
public:
    using Completion = std::function<void(const UpscaleResult &result)>;
    using DownloadCompletion = std::function<void(const DownloadResult &result)>;

    static constexpr qint64 multipartMemoryThreshold = 10'000'000;
    static inline const QString errorDomain = QStringLiteral("ImageProcessingError");
    // Why a call failed when no answer of the service could be used.
    enum ErrorCode { ParseFailed = 0, ImageNotEncodable = 1, DownloadFailed = 2 };

    explicit ImageUpscalerService(UserDefaults &defaults,
                                  UpscaleEndpoint endpoint = UpscaleEndpoint::configured());
    virtual ~ImageUpscalerService();
    ImageUpscalerService(const ImageUpscalerService &) = delete;
    ImageUpscalerService &operator=(const ImageUpscalerService &) = delete;

    // Sends `image` to be enlarged `scale` times. The await returns once the service's answer
    // has been handled: on success the enlarged image is still downloading. `completion` is
    // called exactly once while this service lives, on the GUI thread: for a failure of the
    // upload before the await returns, else once the download has ended and the enlarged image
    // is written; the history gains the pair after it has returned.
    virtual QCoro::Task<> uploadImage(QImage image, QString scale, Completion completion);

    // Fetches the image at `url` (http or https only) through a temporary file in the documents
    // directory and decodes it on the thread pool. `completion` runs later on the GUI thread,
    // and only while this service lives, with the image or why there is none: the HTTP client's
    // time-out as it is, anything else (no whole image, a body over the endpoint's largest
    // result, another scheme) as DownloadFailed.
    void downloadImage(const QUrl &url, DownloadCompletion completion);

    // Writes `image` as quality-1.0 JPEG to the documents directory under `fileName` and returns
    // the file's absolute path, or the empty text when it could not be encoded or written. Safe
    // on any thread.
    static QString saveImageToDocuments(const QImage &image, const QString &fileName);

    // The history, newest first; empty when nothing or nothing readable is stored.
    QList<ImagePairModel> loadImagePairs() const;

    // Appends `pair` to the stored history. An unreadable stored history is kept aside under
    // "imagePairs.unreadable.N" before the new list replaces it.
    void storeImagePair(const ImagePairModel &pair) const;

    static Error makeError(ErrorCode code);

private:
    static QString saveJpegToDocuments(const QByteArray &jpeg, const QString &fileName);
    QUrl uploadAddress(const QString &scale) const;
    void finishDownload(const DownloadResult &downloaded, const QString &id,
                        const QString &originalPath, const Completion &completion);

    UserDefaults &m_defaults;
    UpscaleEndpoint m_endpoint;
    // Stands for this service's life: work that ends after it is gone is dropped. Made before the
    // HTTP client, so it is still there while the client goes.
    QObject m_lifetime;
    std::unique_ptr<HttpClient> m_http;
};
