/*
 * Drives ImageUpscalerService uploads against a local test server whose answers can be made to
 * misbehave. The tests check what goes over the wire, which console lines appear, where and when
 * the completion runs, and which documents and stored image pairs remain. init builds a fresh bed
 * (server, user defaults and service) before each test, and cleanup destroys it, so no test sees
 * another's server state, files or history. Most tests go through upload(), which routes console
 * output into a CallRecord, waits for the coroutine and for exactly one completion, then drains
 * the global thread pool before anything is checked. A few tests call HttpClient directly or stand
 * up their own TLS server.
 */
#include "Console.h"
#include "Documents.h"
#include "HttpClient.h"
#include "ImageCoding.h"
#include "ImageUpscalerService.h"
#include "UpscaleServiceBed.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkReply>
#include <QSemaphore>
#include <QSslKey>
#include <QSslServer>
#include <QTest>
#include <QThread>
#include <QThreadPool>

namespace {

const QString apiKey = UpscaleServiceBed::apiKey;

using Mode = Misbehaviour::Mode;

// Where a call is when its service goes away.
enum class GonePhase { Downloading, Decoded, Written };

// Everything one call of uploadImage did, in the order it happened.
struct CallRecord {
    // Guards every field below, because console lines can be printed from pool threads while the
    // completion runs on the GUI thread.
    QMutex mutex;
    QStringList events; // console lines and "completion", "await returned", "history N"
    std::optional<UpscaleResult> result;
    // Set by the completion to the thread it ran on; tests compare it with the GUI thread.
    QThread *completionThread = nullptr;
    // Counted so that a second completion for one call shows up as 2 rather than passing unseen.
    int completions = 0;

    void add(const QString &event)
    {
        QMutexLocker locker(&mutex);
        events << event;
    }
};

} // namespace

class TestUpscaleClient : public QObject {
    Q_OBJECT

    struct Bed : UpscaleServiceBed {
        // Owns the service under test. makeService and some tests replace it, and it is destroyed
        // together with the bed.
        std::unique_ptr<ImageUpscalerService> service;
    };
    // Engaged in init and reset in cleanup, giving each test function its own server, defaults and
    // service.
    std::optional<Bed> m_bed;

    // Long enough for any answer of a well-behaved local service.
    UpscaleEndpoint endpoint(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        return m_bed->endpoint(timeout);
    }

    void makeService(const UpscaleEndpoint &endpoint)
    {
        // Any previous service is destroyed once the new one takes its place.
        m_bed->service = std::make_unique<ImageUpscalerService>(m_bed->defaults, endpoint);
    }

    // Runs one upload to its end: the await and, when one comes, the completion.
    void upload(CallRecord &call, const QImage &image, const QString &scale)
    {
        // Every console line goes into the record while the call runs; the former sink is put back
        // at the end.
        Console::Sink previous = Console::setSink([&call](const QString &line) { call.add(line); });
        // Logs "completion" and then, under the lock, records the result, the thread and a
        // "history N" line. N is the number of pairs stored at that moment, which shows whether
        // the pair was stored before or after the completion ran.
        auto completion = [&call, this](const UpscaleResult &result) {
            call.add(QStringLiteral("completion"));
            QMutexLocker locker(&call.mutex);
            call.result = result;
            call.completionThread = QThread::currentThread();
            ++call.completions;
            call.events
                << QStringLiteral("history %1").arg(m_bed->service->loadImagePairs().size());
        };
        // Runs the event loop until the coroutine returned by uploadImage finishes; the completion
        // may arrive before or after this point.
        QCoro::waitFor(m_bed->service->uploadImage(image, scale, completion));
        call.add(QStringLiteral("await returned"));
        const auto completions = [&call] {
            QMutexLocker locker(&call.mutex);
            return call.completions;
        };
        // Keeps processing events for up to 20 s until exactly one completion has been counted.
        QTRY_VERIFY_WITH_TIMEOUT(completions() == 1, 20000);
        // The download's work ends on the pool: after the completion comes the history append.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50); // room for a second completion, which must not come
        Console::setSink(std::move(previous));
    }

    QStringList documents() const
    {
        // Lists plain files only, sorted by name, so tests can see which originals, results or
        // partial downloads remain.
        return QDir(Documents::directory()).entryList(QDir::Files, QDir::Name);
    }

private slots:
    void init()
    {
        m_bed.emplace();
        // A zero port would mean the bed's server is not listening.
        QVERIFY(m_bed->port != 0);
        makeService(endpoint());
    }

    void cleanup() { m_bed.reset(); }

    void successSendsTheFormAndStoresThePairAfterTheCompletion()
    {
        CallRecord call;
        upload(call, makeTestImage(32, 24), QStringLiteral("10"));

        // The wire: the query as it stands, exactly two parts in order.
        const RecordedUpload sent = m_bed->server->lastUpload().value();
        QCOMPARE(sent.url.path(), QStringLiteral("/image-converter/image-upscale-api.php"));
        // The query must keep exactly this order, with scale before apikey.
        QCOMPARE(sent.url.query(), QStringLiteral("scale=10&apikey=") + apiKey);
        QCOMPARE(sent.parts.size(), 2);
        QCOMPARE(sent.parts[0].name, QByteArray("image"));
        QCOMPARE(sent.parts[0].fileName, std::optional<QByteArray>("IMG_2040.jpeg"));
        QCOMPARE(sent.parts[0].contentType, QByteArray("image/jpeg"));
        // FF D8 is the JPEG start-of-image marker, so the image part carries JPEG bytes.
        QVERIFY(sent.parts[0].body.startsWith("\xFF\xD8"));
        QCOMPARE(sent.parts[1].name, QByteArray("scale"));
        // The scale part is a plain form field, with no file name and no content type.
        QCOMPARE(sent.parts[1].fileName, std::nullopt);
        QCOMPARE(sent.parts[1].contentType, QByteArray());
        QCOMPARE(sent.parts[1].body, QByteArray("10"));
        // Only what the HTTP client itself adds; the service sets no header of its own.
        const QSet<QByteArray> clientDefaults = {
            "host",       "content-type",    "content-length",  "mime-version",
            "connection", "accept-encoding", "accept-language", "user-agent"};
        // Header names are compared lowercased, and any header that is not allowed is named in the
        // failure message.
        for (const auto &[name, value] : sent.headers)
            QVERIFY2(clientDefaults.contains(name.toLower()), name.constData());

        // The order: the await returns first, the history grows only after the completion.
        const ImagePairModel pair = std::get<ImagePairModel>(call.result.value());
        const QString id = pair.id;
        // The await returns before the completion, so a successful result is delivered later, from
        // the event loop.
        QCOMPARE(call.events.indexOf(QStringLiteral("await returned")) <
                     call.events.indexOf(QStringLiteral("completion")),
                 true);
        // A "history 0" line right after the completion means the pair is stored only after the
        // completion has run; the last console line reports that store.
        QCOMPARE(call.events.at(call.events.indexOf(QStringLiteral("completion")) + 1),
                 QStringLiteral("history 0"));
        QCOMPARE(call.events.first(), QStringLiteral("fetching upscaled image"));
        QVERIFY(call.events.at(1).startsWith(QLatin1String("Response: {")));
        QVERIFY(call.events.contains(QStringLiteral("Saved ") + id +
                                     QStringLiteral("_original.jpg to documents directory")));
        QVERIFY(call.events.contains(QStringLiteral("Saved ") + id +
                                     QStringLiteral("_upscaled.png to documents directory")));
        QCOMPARE(call.events.last(), QStringLiteral("stored: ImagePairMetadata"));
        // Delivered on the GUI thread, where the service can tell that it still lives.
        QCOMPARE(call.completionThread, QThread::currentThread());
        // The API key must never reach the console, not even inside a printed response.
        QVERIFY(!call.events.join(QLatin1Char('\n')).contains(apiKey));

        QCOMPARE(m_bed->service->loadImagePairs(), QList<ImagePairModel>{pair});
        // Round-tripping the id through QUuid proves it is an uppercase UUID without braces.
        QCOMPARE(QUuid::fromString(id).toString(QUuid::WithoutBraces).toUpper(), id);
        // A 32×24 upload at scale 10 must come back as 320×240.
        QCOMPARE(QImage(pair.upscaledImagePath).size(), QSize(320, 240));
        QFile upscaled(pair.upscaledImagePath);
        QVERIFY(upscaled.open(QIODevice::ReadOnly));
        QVERIFY(upscaled.read(2) == "\xFF\xD8");
        QFile original(pair.originalImagePath);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), sent.parts[0].body); // the uploaded bytes, kept as they went
    }

    void answersThatFail_data()
    {
        // Each row sets one server misbehaviour and states the outcome: success or an error code,
        // whether a "Response: " line is printed, and whether the _original.jpg file remains.
        QTest::addColumn<Misbehaviour>("misbehaviour");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<bool>("printsResponse");
        QTest::addColumn<bool>("keepsOriginal");

        auto mode = [](Mode m) { return Misbehaviour{m, {}}; };
        const int parse = ImageUpscalerService::ParseFailed;
        const int download = ImageUpscalerService::DownloadFailed;
        // The status code alone decides nothing: a 500 whose body carries a result_url still
        // succeeds.
        QTest::newRow("status 500 with a result_url succeeds")
            << mode(Mode::Status500) << true << 0 << true << true;
        // An error status is no failure of its own: its JSON body is read like any other answer.
        QTest::newRow("status 401 with a JSON error")
            << mode(Mode::None) << false << parse << true << false;
        QTest::newRow("status 400 with a JSON error")
            << mode(Mode::None) << false << parse << true << false;
        // An empty body or a body that is not UTF-8 prints no response line, yet still fails as a
        // parse error.
        QTest::newRow("no body") << mode(Mode::EmptyBody) << false << parse << false << false;
        QTest::newRow("body not UTF-8") << mode(Mode::NotUtf8) << false << parse << false << false;
        QTest::newRow("body not JSON") << mode(Mode::NotJson) << false << parse << true << false;
        QTest::newRow("JSON array") << mode(Mode::JsonArray) << false << parse << true << false;
        QTest::newRow("result_url a number")
            << mode(Mode::ResultUrlNumber) << false << parse << true << false;
        // These rows get past parsing, so the original is kept and the failure is a download
        // failure.
        QTest::newRow("result is no image")
            << mode(Mode::ResultNotImage) << false << download << true << true;
        QTest::newRow("result cut short")
            << mode(Mode::TruncatedResult) << false << download << true << true;
        QTest::newRow("result claims absurd dimensions")
            << mode(Mode::HugeDimensions) << false << download << true << true;
    }

    void answersThatFail()
    {
        QFETCH(Misbehaviour, misbehaviour);
        QFETCH(bool, succeeds);
        QFETCH(int, errorCode);
        QFETCH(bool, printsResponse);
        QFETCH(bool, keepsOriginal);
        m_bed->server->setMisbehaviour(misbehaviour);
        const QByteArray tag = QTest::currentDataTag();
        // Rows are told apart by their tag. The 401 row rebuilds the service with a different key,
        // and the 400 row differs only by sending scale "3" instead of "2".
        if (tag.contains("401")) {
            UpscaleEndpoint wrongKey = endpoint();
            wrongKey.apiKey =
                QStringLiteral("wrongkey00000000000000000000000000000000000000000001");
            makeService(wrongKey);
        }

        CallRecord call;
        upload(call, makeTestImage(16, 12),
               tag.contains("400") ? QStringLiteral("3") : QStringLiteral("2"));

        // The result is present here because upload() waited for exactly one completion.
        QCOMPARE(std::holds_alternative<ImagePairModel>(*call.result), succeeds);
        QCOMPARE(call.completions, 1);
        const bool printed =
            std::any_of(call.events.cbegin(), call.events.cend(),
                        [](const QString &e) { return e.startsWith(QLatin1String("Response: ")); });
        QCOMPARE(printed, printsResponse);
        const QStringList files = documents();
        const bool originalKept = std::any_of(files.cbegin(), files.cend(), [](const QString &f) {
            return f.endsWith(QLatin1String("_original.jpg"));
        });
        QCOMPARE(originalKept, keepsOriginal);
        if (succeeds) {
            QCOMPARE(m_bed->service->loadImagePairs().size(), 1);
            return;
        }
        // Failures are reported in the ImageProcessingError domain, and a parse failure carries
        // fixed text.
        const Error error = std::get<Error>(*call.result);
        QCOMPARE(error.domain, QStringLiteral("ImageProcessingError"));
        QCOMPARE(error.code, errorCode);
        if (errorCode == ImageUpscalerService::ParseFailed)
            QCOMPARE(error.localizedDescription,
                     QStringLiteral("Failed to parse response or extract result URL"));
        // A failed call stores no pair and leaves no _upscaled file, whatever else remains.
        QVERIFY(m_bed->service->loadImagePairs().isEmpty());
        QVERIFY(!documents().join(QLatin1Char(' ')).contains(QLatin1String("_upscaled")));
    }

    void timeOutReachesTheCompletionBeforeItsConsoleLine()
    {
        // A 300 ms timeout against a 3 s server delay makes the call time out.
        makeService(endpoint(std::chrono::milliseconds(300)));
        m_bed->server->setMisbehaviour(Misbehaviour{Mode::Delay, std::chrono::milliseconds(3000)});
        CallRecord call;
        upload(call, makeTestImage(16, 12), QStringLiteral("2"));

        const Error error = std::get<Error>(call.result.value());
        QVERIFY2(error.localizedDescription.contains(QLatin1String("timed out")),
                 qPrintable(error.localizedDescription));
        QCOMPARE(call.completionThread, QThread::currentThread());
        // On this failure, the completion and its "history 0" line come before the "Error:"
        // console line, and all of them come before the await returns.
        QCOMPARE(call.events,
                 (QStringList{QStringLiteral("fetching upscaled image"),
                              QStringLiteral("completion"), QStringLiteral("history 0"),
                              QStringLiteral("Error: ") + error.localizedDescription,
                              QStringLiteral("await returned")}));
        // No answer was parsed, so not even the original was saved.
        QVERIFY(documents().isEmpty());
    }

    void unreachableServiceIsTheClientsOwnError()
    {
        const QString address = m_bed->server->baseAddress();
        // The address is read before the server is destroyed, so the request targets a port where
        // nothing listens.
        m_bed->server.reset();
        m_bed->service = std::make_unique<ImageUpscalerService>(
            m_bed->defaults, UpscaleEndpoint{QUrl(address), apiKey});
        CallRecord call;
        upload(call, makeTestImage(16, 12), QStringLiteral("2"));
        const Error error = std::get<Error>(call.result.value());
        // A connection failure stays in the HttpClient domain and is not reported as a timeout.
        QCOMPARE(error.domain, QStringLiteral("HttpClient"));
        QVERIFY(!error.localizedDescription.contains(QLatin1String("timed out")));
        QCOMPARE(call.events.last(), QStringLiteral("await returned"));
        QCOMPARE(call.events.at(call.events.size() - 2),
                 QStringLiteral("Error: ") + error.localizedDescription);
    }

    // An answer is held in memory, so an endless one must end the call rather than fill it.
    void answerLargerThanAnyAnswerEndsTheCall()
    {
        m_bed->server->setMisbehaviour(Misbehaviour{Mode::OversizeAnswer, {}});
        CallRecord call;
        upload(call, makeTestImage(16, 12), QStringLiteral("2"));
        QCOMPARE(call.completions, 1);
        const Error error = std::get<Error>(call.result.value());
        QCOMPARE(error.domain, QStringLiteral("HttpClient"));
        // The HTTP client ends the call with BodyTooLarge; no pair is stored and no result file is
        // written.
        QCOMPARE(error.code, int(HttpClient::BodyTooLarge));
        QVERIFY(m_bed->service->loadImagePairs().isEmpty());
        QVERIFY(!documents().join(QLatin1Char(' ')).contains(QLatin1String("_upscaled")));
    }

    void untrustedCertificateIsRefused()
    {
        // A TLS peer on loopback whose certificate no authority vouches for.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The self-signed fixture certificate and its RSA key give a server that the client's
        // default CA set does not accept.
        tls.setLocalCertificateChain(
            QSslCertificate::fromPath(QStringLiteral(FIXTURES "/selfsigned-cert.pem")));
        QFile keyFile(QStringLiteral(FIXTURES "/selfsigned-key.pem"));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        QSslServer tlsServer;
        tlsServer.setSslConfiguration(tls);
        QVERIFY(tlsServer.listen(QHostAddress::LocalHost));
        bool requestReadByPeer = false;
        // Only request data that the peer can read after a completed handshake would set
        // requestReadByPeer.
        connect(&tlsServer, &QSslServer::pendingConnectionAvailable, this, [&] {
            QTcpSocket *socket = tlsServer.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [&] { requestReadByPeer = true; });
        });

        const QUrl address(QStringLiteral("https://127.0.0.1:%1").arg(tlsServer.serverPort()));
        m_bed->service = std::make_unique<ImageUpscalerService>(m_bed->defaults,
                                                                UpscaleEndpoint{address, apiKey});
        CallRecord call;
        upload(call, makeTestImage(16, 12), QStringLiteral("2"));
        const Error error = std::get<Error>(call.result.value());
        QCOMPARE(error.domain, QStringLiteral("HttpClient"));
        // The handshake fails, so the request and its key never reach the peer.
        QCOMPARE(error.code, int(QNetworkReply::SslHandshakeFailedError));
        QVERIFY(!requestReadByPeer);
    }

    void hostileServiceEndsTheCallAndLeavesNoPartialFile_data()
    {
        QTest::addColumn<Misbehaviour>("misbehaviour");
        QTest::addColumn<bool>("timedOut"); // else the download failed
        QTest::addColumn<bool>("keepsOriginal");

        // The answer trickle ends the call before any result URL is parsed, so no original
        // remains. Every other row fails after parsing and keeps only the original.
        const auto pause = std::chrono::milliseconds(200);
        QTest::newRow("answer trickles past the deadline")
            << Misbehaviour{Mode::TrickleAnswer, pause} << true << false;
        QTest::newRow("result trickles past the deadline")
            << Misbehaviour{Mode::TrickleResult, pause} << true << true;
        QTest::newRow("result larger than any image")
            << Misbehaviour{Mode::OversizeResult, {}} << false << true;
        QTest::newRow("result_url a file: address")
            << Misbehaviour{Mode::ResultUrlFile, {}} << false << true;
        QTest::newRow("result_url a data: address")
            << Misbehaviour{Mode::ResultUrlData, {}} << false << true;
        QTest::newRow("result redirected to a file: address")
            << Misbehaviour{Mode::RedirectToFile, {}} << false << true;
    }

    void hostileServiceEndsTheCallAndLeavesNoPartialFile()
    {
        QFETCH(Misbehaviour, misbehaviour);
        QFETCH(bool, timedOut);
        QFETCH(bool, keepsOriginal);
        // Bytes keep moving, so only the deadline can end a trickle, long before its last byte.
        UpscaleEndpoint bounded = endpoint(std::chrono::seconds(20));
        bounded.deadline = std::chrono::milliseconds(1500);
        bounded.largestResult = 8 << 20;
        makeService(bounded);
        m_bed->server->setMisbehaviour(misbehaviour);

        QElapsedTimer clock;
        clock.start();
        CallRecord call;
        upload(call, makeTestImage(32, 24), QStringLiteral("2"));

        // This is far below upload()'s 20 s wait: the call must end near its deadline, not when
        // the trickle would finish.
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(call.completions, 1);
        const Error error = std::get<Error>(call.result.value());
        if (timedOut) {
            QVERIFY(HttpClient::isTimeout(error));
            QCOMPARE(error.localizedDescription, QStringLiteral("The request timed out."));
        } else {
            // Any ending that is not a timeout must be exactly the service's DownloadFailed error.
            QCOMPARE(error, ImageUpscalerService::makeError(ImageUpscalerService::DownloadFailed));
        }
        QVERIFY(m_bed->service->loadImagePairs().isEmpty());
        const QStringList files = documents();
        // Either the original alone or nothing may remain; no partial result file is allowed.
        QCOMPARE(files.size(), keepsOriginal ? 1 : 0);
        if (keepsOriginal)
            QVERIFY2(files.first().endsWith(QLatin1String("_original.jpg")),
                     qPrintable(files.first()));
    }

    void clientFetchesOnlyWebAddresses_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("file: address") << Mode::ResultUrlFile;
        QTest::newRow("data: address") << Mode::ResultUrlData;
        QTest::newRow("redirect to a file: address") << Mode::RedirectToFile;
    }

    void clientFetchesOnlyWebAddresses()
    {
        QFETCH(Mode, mode);
        m_bed->server->setMisbehaviour({mode, {}});
        // HttpClient is driven directly, without the service, so the refusal shown here comes from
        // the client itself.
        HttpClient http;
        const QUrl address(
            m_bed->server->baseAddress() +
            QStringLiteral("/image-converter/image-upscale-api.php?scale=2&apikey=") + apiKey);
        // The form mirrors the service's two parts; the answer's result_url is then fetched the
        // way the service would fetch it.
        const QList<FormPart> parts = {{QStringLiteral("image"), QStringLiteral("IMG_2040.jpeg"),
                                        QStringLiteral("image/jpeg"),
                                        ImageCoding::jpegData(makeTestImage(16, 12), 1.0)},
                                       {QStringLiteral("scale"), std::nullopt, std::nullopt, "2"}};
        const HttpAnswer answer = QCoro::waitFor(http.upload(
            parts, address, ImageUpscalerService::multipartMemoryThreshold, "POST", {}));
        const QUrl result(
            QJsonDocument::fromJson(answer.body.value()).object()[u"result_url"].toString());

        const HttpDownload download =
            QCoro::waitFor(http.download(result, Documents::directory(), 8 << 20));
        QVERIFY(download.error.has_value());
        // Non-web schemes, including one reached by redirect, end with ProtocolUnknownError, no
        // file path and nothing written to the documents directory.
        QCOMPARE(download.error->code, int(QNetworkReply::ProtocolUnknownError));
        QVERIFY(download.filePath.isEmpty());
        QVERIFY(documents().isEmpty());
    }

    void serviceGoneBeforeTheResultIsInCompletesNothing_data()
    {
        QTest::addColumn<Misbehaviour>("misbehaviour");
        QTest::addColumn<GonePhase>("phase");
        QTest::newRow("while downloading")
            << Misbehaviour{Mode::TrickleResult, std::chrono::milliseconds(200)}
            << GonePhase::Downloading;
        QTest::newRow("once the body is decoded") << Misbehaviour{} << GonePhase::Decoded;
        QTest::newRow("once the result is written") << Misbehaviour{} << GonePhase::Written;
    }

    void serviceGoneBeforeTheResultIsInCompletesNothing()
    {
        QFETCH(Misbehaviour, misbehaviour);
        QFETCH(GonePhase, phase);
        m_bed->server->setMisbehaviour(misbehaviour);
        // Holds the pool's work right after the result's file is written, until the service
        // has gone.
        QSemaphore written;
        QSemaphore serviceGone;
        // In the Written phase, the thread that prints the _upscaled.png line signals that it was
        // written and then blocks until the main thread has destroyed the service.
        Console::Sink previous = Console::setSink([&](const QString &line) {
            if (phase == GonePhase::Written && line.contains(QLatin1String("_upscaled.png"))) {
                written.release();
                serviceGone.acquire();
            }
        });
        // Polls the condition while processing events for up to 30 s, and returns whether it ever
        // held.
        const auto spinUntil = [](const auto &condition) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 30000) {
                if (condition())
                    return true;
                QCoreApplication::processEvents();
            }
            return false;
        };
        int completions = 0;
        // The download may still be running when the await returns; the phases below decide how
        // far it gets before the service is destroyed.
        QCoro::waitFor(m_bed->service->uploadImage(makeTestImage(200, 150), QStringLiteral("10"),
                                                   [&](const UpscaleResult &) { ++completions; }));
        // Decoded phase: waits for a .part file to appear and then vanish, meaning the body
        // arrived whole and its picture was decoded.
        if (phase == GonePhase::Decoded) {
            // The body's file has no name until it has come whole, and goes once its picture
            // has been decoded.
            const auto bodyStored = [this] {
                return !documents().filter(QStringLiteral(".part")).isEmpty();
            };
            QVERIFY(spinUntil(bodyStored));
            QVERIFY(spinUntil([&] { return !bodyStored(); }));
        } else if (phase == GonePhase::Written) {
            QVERIFY(spinUntil([&] { return written.tryAcquire(); }));
        }

        // The service is destroyed first, and only then is the blocked pool thread let go, so it
        // resumes after its service no longer exists.
        m_bed->service.reset();
        serviceGone.release();
        // Waiting, draining the pool and processing events gives any completion queued by the
        // remaining work the chance to run and be counted.
        QTest::qWait(500);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        Console::setSink(std::move(previous));

        // A call whose service is gone may produce no completion, no partial file and no pairs in
        // user defaults.
        QCOMPARE(completions, 0);
        QVERIFY(documents().filter(QStringLiteral(".part")).isEmpty());
        QVERIFY(!m_bed->defaults.data(UserDefaultsKeys::imagePairs).has_value());
    }

    void imageWithoutJpegDataEndsTheCall()
    {
        CallRecord call;
        upload(call, QImage(), QStringLiteral("2"));
        // A null QImage has no JPEG data, so the call ends before any request, with
        // ImageNotEncodable and "Image not found" as the first line.
        QCOMPARE(std::get<Error>(call.result.value()).code,
                 int(ImageUpscalerService::ImageNotEncodable));
        QCOMPARE(call.events.first(), QStringLiteral("Image not found"));
        QCOMPARE(m_bed->server->uploadCount(), 0);
    }

    void formsOverTheThresholdStreamFromAFile_data()
    {
        QTest::addColumn<qint64>("bodySize");
        QTest::addColumn<bool>("streamed");
        // The rows bracket multipartMemoryThreshold: 9,990,000 bytes stay in memory, while
        // 10,000,001 bytes stream from a file.
        QTest::newRow("small photo") << qint64(300'000) << false;
        QTest::newRow("just under 10 MB") << qint64(9'990'000) << false;
        QTest::newRow("over 10 MB") << qint64(10'000'001) << true;
    }

    void formsOverTheThresholdStreamFromAFile()
    {
        QFETCH(qint64, bodySize);
        QFETCH(bool, streamed);
        const HttpClient::Form form =
            HttpClient::makeForm({{QStringLiteral("image"), QStringLiteral("IMG_2040.jpeg"),
                                   QStringLiteral("image/jpeg"), QByteArray(bodySize, 'x')},
                                  {QStringLiteral("scale"), std::nullopt, std::nullopt, "2"}},
                                 ImageUpscalerService::multipartMemoryThreshold);
        // makeForm returns a raw QHttpMultiPart; the unique_ptr deletes it when the test ends.
        std::unique_ptr<QHttpMultiPart> owner(form.multiPart);
        QCOMPARE(form.streamedFromFile, streamed);
    }

    void largeUploadArrivesWhole()
    {
        // Noise keeps the quality-1.0 JPEG above the 10 MB threshold.
        QImage noise(2600, 2000, QImage::Format_RGB32);
        // A fixed seed means every run builds the same image.
        quint32 state = 12345;
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x) {
                // A linear congruential step. state >> 8 keeps the top 24 bits as the pixel
                // colour, and 0xFF000000 makes the pixel opaque.
                state = state * 1664525u + 1013904223u;
                line[x] = 0xFF000000u | (state >> 8);
            }
        }
        CallRecord call;
        upload(call, noise, QStringLiteral("2"));
        QVERIFY(std::holds_alternative<ImagePairModel>(call.result.value()));
        // The body size on the wire proves the streamed-from-file path was taken and that its data
        // still arrived whole.
        QVERIFY(m_bed->server->lastUpload()->parts[0].body.size() >
                ImageUpscalerService::multipartMemoryThreshold);
    }
};

QTEST_MAIN(TestUpscaleClient)
#include "tst_upscaleclient.moc"
