#pragma once

#include "Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One part of a multipart form.
struct FormPart {
    QString name;
    std::optional<QString> fileName;
    std::optional<QString> contentType;
    QByteArray body;
};

// What came back: the client's own error when the request failed to be made or to complete, or
// else the status and the body bytes (none when the answer had no body).
struct HttpAnswer {
    std::optional<Error> error;
    int status = 0;
    std::optional<QByteArray> body;
    std::optional<qint64> declaredLength;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The value of the response header `name` (any case), or empty.
    QByteArray header(QByteArrayView name) const;
};

// A body fetched into a file: the client's own error, or else the status and the file, which
// holds every byte of the body and now belongs to the caller.
struct HttpDownload {
    std::optional<Error> error;
    int status = 0;
    QString filePath;
};

// The app's HTTP client, on the GUI thread. Answers arrive on the GUI thread. It speaks http and
// https only, also when redirected. A request that transfers nothing for the time-out, or that
// has not ended by the deadline, fails with an error whose description says it "timed out". TLS
// certificates are always verified against the system's authorities; a certificate that the build
// pins (PinnedCertificates) needs no authority, and is still checked for its host and its dates.
// Destroying the client drops its transfers: a task awaiting one never resumes.
class HttpClient {
public:
    static constexpr const char *errorDomain = "HttpClient";
    // Codes of the client's own errors, beside Qt's network error codes.
    enum OwnError { BodyTooLarge = 1001, BodyCutShort = 1002, BodyNotStored = 1003 };
    static constexpr std::chrono::milliseconds defaultTimeout{60'000};
    static constexpr std::chrono::milliseconds defaultDeadline{600'000};
    // Answers held in memory (JSON documents, pages) are far smaller; a longer one is an error.
    static constexpr qint64 largestAnswer = qint64(64) << 20;

    explicit HttpClient(std::chrono::milliseconds timeout = defaultTimeout,
                        std::chrono::milliseconds deadline = defaultDeadline);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Sends `parts` as multipart/form-data. A form larger than `memoryThreshold` is streamed from
    // a temporary file instead of being held in memory.
    QCoro::Task<HttpAnswer> upload(QList<FormPart> parts, QUrl url, qint64 memoryThreshold,
                                   QByteArray method, QList<QPair<QByteArray, QByteArray>> headers);

    // A GET with the given request headers.
    QCoro::Task<HttpAnswer> get(QUrl url, QList<QPair<QByteArray, QByteArray>> headers = {});

    // Any request whose body is held in memory (a JSON document, say); an empty body sends none.
    // The answers of upload, get and send are held in memory, up to `largestAnswer` bytes.
    QCoro::Task<HttpAnswer> send(QByteArray method, QUrl url, QByteArray body,
                                 QList<QPair<QByteArray, QByteArray>> headers = {});

    // A GET whose body goes straight into a new file in `directory`, so that memory stays flat
    // whatever comes. A body over `maxBytes`, or short of its declared length, is an error; after
    // an error no file is left.
    QCoro::Task<HttpDownload> download(QUrl url, QString directory, qint64 maxBytes);

    // Whether `error` is a request of this client that timed out.
    static bool isTimeout(const Error &error);

    struct Form {
        QHttpMultiPart *multiPart; // owned by the caller
        bool streamedFromFile;
    };
    // Builds the form; exposed so the in-memory / temporary-file choice can be checked.
    static Form makeForm(const QList<FormPart> &parts, qint64 memoryThreshold);

private:
    QNetworkRequest request(const QUrl &url,
                            const QList<QPair<QByteArray, QByteArray>> &headers) const;
    QCoro::Task<HttpAnswer> finish(QNetworkReply *reply);

    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_deadline;
    QNetworkAccessManager *m_manager;
};
