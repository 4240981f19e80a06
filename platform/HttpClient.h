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

// The app's HTTP client, on the GUI thread. Answers arrive on the GUI thread. A request that
// transfers nothing for the client's time-out fails with an error whose description says it
// "timed out". TLS certificates are always verified.
class HttpClient {
public:
    static constexpr const char *errorDomain = "HttpClient";
    static constexpr std::chrono::milliseconds defaultTimeout{60'000};

    explicit HttpClient(std::chrono::milliseconds timeout = defaultTimeout);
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
    QCoro::Task<HttpAnswer> send(QByteArray method, QUrl url, QByteArray body,
                                 QList<QPair<QByteArray, QByteArray>> headers = {});

    struct Form {
        QHttpMultiPart *multiPart; // owned by the caller
        bool streamedFromFile;
    };
    // Builds the form; exposed so the in-memory / temporary-file choice can be checked.
    static Form makeForm(const QList<FormPart> &parts, qint64 memoryThreshold);

private:
    QCoro::Task<HttpAnswer> finish(class QNetworkReply *reply);

    std::chrono::milliseconds m_timeout;
    QNetworkAccessManager *m_manager;
};
