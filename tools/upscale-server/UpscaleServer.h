#pragma once

#include "BrisvaleConfig.h"
#include "Misbehaviour.h"
#include "MultipartFormData.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QImage;
class QTcpServer;

// What the last upload request looked like on the wire, so that a test of the client that sent
// it can check exactly what went out.
struct RecordedUpload {
    QUrl url;                                         // as requested, with its query
    QList<std::pair<QByteArray, QByteArray>> headers; // request headers, in the order sent
    QList<FormDataPart> parts; // in body order; empty when the body was not valid form data
};

struct UpscaleServerOptions {
    QString apiKey = QString::fromLatin1(BrisvaleConfig::upscaleApiKey);
    Misbehaviour misbehaviour;
    // Served at /remote-config.json with an ETag; empty serves nothing there.
    QByteArray remoteConfig = QByteArrayLiteral("{\"serviceStatus\":\"ok\"}");
};

// A local stand-in for the remote upscaling service, on 127.0.0.1 only:
//   POST /image-converter/image-upscale-api.php?scale=S&apikey=K with form parts "image" and
//        "scale" enlarges the image S times and answers {"result_url": ".../results/<id>.jpg"};
//   GET  /results/<id>.jpg serves that JPEG;
//   GET  /remote-config.json serves the app's remote configuration, answering 304 when the
//        client's If-None-Match names the current document.
// Bad requests get a 4xx status and {"error": "..."}. Enlarging runs off the event loop, so a
// client in the same thread keeps running while it waits.
class UpscaleServer : public QObject {
    Q_OBJECT

public:
    explicit UpscaleServer(UpscaleServerOptions options = {}, QObject *parent = nullptr);

    // Starts listening on 127.0.0.1; port 0 picks a free one. Returns the port in use, or 0 when
    // it cannot listen (errorString() says why).
    quint16 listen(quint16 port = 0);
    quint16 port() const;
    QString errorString() const;
    // "http://127.0.0.1:PORT", the prefix of every address this server hands out.
    QString baseAddress() const;

    Misbehaviour misbehaviour() const { return m_options.misbehaviour; }
    // Applies to uploads that arrive from now on.
    void setMisbehaviour(Misbehaviour misbehaviour) { m_options.misbehaviour = misbehaviour; }

    void setRemoteConfig(QByteArray document) { m_options.remoteConfig = std::move(document); }

    std::optional<RecordedUpload> lastUpload() const { return m_lastUpload; }
    // Upload requests received so far, accepted or not.
    int uploadCount() const { return m_uploadCount; }

private:
    // How a result is served to whoever fetches it.
    enum class Serving { Whole, Truncated, Trickled, Endless, RedirectedToFile };
    struct StoredResult {
        QByteArray bytes;
        Serving serving = Serving::Whole;
        std::chrono::milliseconds pause{0}; // between the bytes of a trickle
    };

    void handleUpload(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    void answerAcceptedUpload(const QImage &image, int scale, QHttpServerResponder &&responder);
    void serveResult(const QString &fileName, QHttpServerResponder &&responder);
    void serveRemoteConfig(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    // The address the answer names for an enlarged JPEG, as the misbehaviour wants it.
    QString resultAddress(const QByteArray &jpeg, const Misbehaviour &misbehaviour);
    // Keeps the bytes under a fresh id; returns the address they are served at.
    QString storeResult(QByteArray bytes, Serving serving,
                        std::chrono::milliseconds pause = std::chrono::milliseconds(0));
    // Writes the bytes to a file of this machine, kept while the server lives; returns its file:
    // address, or the empty text when it could not be written.
    QString localCopyAddress(const QByteArray &jpeg);

    UpscaleServerOptions m_options;
    QHttpServer *m_http = nullptr;
    QTcpServer *m_tcp = nullptr;
    std::optional<RecordedUpload> m_lastUpload;
    int m_uploadCount = 0;
    QHash<QString, StoredResult> m_results;
    QList<QString> m_resultOrder; // oldest first, to forget results beyond a few
};
