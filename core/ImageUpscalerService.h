#pragma once

#include "Error.h"
#include "ImagePairModel.h"

#include <QImage>
#include <QList>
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

// Where the upscale service is and how long to wait for it.
struct UpscaleEndpoint {
    QUrl baseAddress;
    QString apiKey;
    // A phone-sized upload or a 10x result far larger than it may pause; a minute without a byte
    // moving is what users know as "the server is busy".
    std::chrono::milliseconds timeout{60'000};

    // The service this build is configured for.
    static UpscaleEndpoint configured();
};

using UpscaleResult = std::variant<ImagePairModel, Error>;

// The client of the upscale service, and the keeper of the history it produces: the two image
// files of each pair in the documents directory and the list of pairs in the user defaults.
class ImageUpscalerService {
public:
    using Completion = std::function<void(const UpscaleResult &result)>;
    using DownloadCompletion = std::function<void(const std::optional<QImage> &image)>;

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
    // called exactly once, on the GUI thread for a failure of the upload, on a background thread
    // once the download has ended; the history gains the pair after it has returned.
    virtual QCoro::Task<> uploadImage(QImage image, QString scale, Completion completion);

    // Fetches the image at `url`; `completion` runs on a background thread with the image, or
    // none when the bytes were cut short or are no image.
    void downloadImage(const QUrl &url, DownloadCompletion completion);

    // Writes `image` as quality-1.0 JPEG to the documents directory under `fileName` and returns
    // the file's absolute path, or the empty text when it could not be encoded or written.
    QString saveImageToDocuments(const QImage &image, const QString &fileName) const;

    // The history, newest first; empty when nothing or nothing readable is stored.
    QList<ImagePairModel> loadImagePairs() const;

    // Appends `pair` to the stored history. An unreadable stored history is kept aside under
    // "imagePairs.unreadable.N" before the new list replaces it.
    void storeImagePair(const ImagePairModel &pair) const;

    static Error makeError(ErrorCode code);

private:
    QString saveJpegToDocuments(const QByteArray &jpeg, const QString &fileName) const;
    QUrl uploadAddress(const QString &scale) const;
    void finishDownload(const std::optional<QImage> &image, const QString &id,
                        const QString &originalPath, const Completion &completion) const;

    UserDefaults &m_defaults;
    UpscaleEndpoint m_endpoint;
    std::unique_ptr<HttpClient> m_http;
};
