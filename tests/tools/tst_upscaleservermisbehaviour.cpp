/*
 * Exercises each Misbehaviour mode of UpscaleServer, from the way its command-line spellings are
 * read to what an upload or a result fetch looks like when the server answers badly on purpose.
 * init builds a fresh server with default options for every test function. Tests call
 * setMisbehaviour and then upload the one 32 by 24 photo made in initTestCase at scale 2, whose
 * good result is 64 by 48. Several tests hold a live QNetworkReply so they can watch timing, abort
 * mid-transfer or destroy the server underneath it. They then wait, so that late work from the
 * server runs while the test is still checking.
 */
#include "LoopbackClient.h"
#include "UpscaleServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Mode = Misbehaviour::Mode;

class TestUpscaleServerMisbehaviour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsCommandLineSpellings_data();
    void readsCommandLineSpellings();
    void answersUploadBadly_data();
    void answersUploadBadly();
    void notUtf8AnswersWithInvalidBytes();
    void status500StillCarriesAWorkingResult();
    void delaysWithoutBlockingOtherRequests();
    void survivesAClientThatGaveUpDuringTheDelay();
    void closesConnectionsWhenDestroyedMidUpload();
    void servesABadResult_data();
    void servesABadResult();
    void truncatedResultDeliversLessThanDeclared();
    void tricklesOneByteAtATime_data();
    void tricklesOneByteAtATime();
    void oversizeResultGoesOnUntilTheClientHangsUp();
    void namesResultsAClientMustNotFetch_data();
    void namesResultsAClientMustNotFetch();

private:
    ServerAnswer uploadPhoto();
    QNetworkReply *startPhotoUpload();

    // Encoded once in initTestCase and shared by every upload.
    QByteArray m_jpeg;
    std::unique_ptr<UpscaleServer> m_server;
    std::unique_ptr<LoopbackClient> m_client;
};

void TestUpscaleServerMisbehaviour::initTestCase()
{
    QImage photo(32, 24, QImage::Format_RGB32);
    photo.fill(qRgb(90, 140, 200));
    m_jpeg = jpegOf(photo);
}

void TestUpscaleServerMisbehaviour::init()
{
    m_server = std::make_unique<UpscaleServer>();
    QVERIFY2(m_server->listen() != 0, qPrintable(m_server->errorString()));
    m_client = std::make_unique<LoopbackClient>();
}

void TestUpscaleServerMisbehaviour::cleanup()
{
    m_client.reset();
    m_server.reset();
}

QNetworkReply *TestUpscaleServerMisbehaviour::startPhotoUpload()
{
    // These uploads use this key against a default-built server and expect 200, so the two must
    // match.
    const QString key = QString::fromLatin1(BrisvaleConfig::upscaleApiKey);
    return m_client->startUpload(m_server->baseAddress(), appQuery(u"2"_s, key),
                                 appUpload(m_jpeg, "2"));
}

ServerAnswer TestUpscaleServerMisbehaviour::uploadPhoto()
{
    return LoopbackClient::finish(startPhotoUpload());
}

void TestUpscaleServerMisbehaviour::readsCommandLineSpellings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Misbehaviour>>("expected");

    // none parses to a default Misbehaviour, which differs from the empty optional that means the
    // text was refused.
    QTest::newRow("none") << u"none"_s << std::optional(Misbehaviour{});
    QTest::newRow("delay") << u"delay=1500"_s << std::optional(Misbehaviour{Mode::Delay, 1500ms});
    // A zero delay is allowed, while a negative one, further down, is refused.
    QTest::newRow("zero delay") << u"delay=0"_s << std::optional(Misbehaviour{Mode::Delay, 0ms});
    QTest::newRow("truncated") << u"truncated-result"_s
                               << std::optional(Misbehaviour{Mode::TruncatedResult});
    QTest::newRow("trickled answer")
        << u"trickle-answer=2000"_s << std::optional(Misbehaviour{Mode::TrickleAnswer, 2000ms});
    QTest::newRow("trickled result")
        << u"trickle-result=250"_s << std::optional(Misbehaviour{Mode::TrickleResult, 250ms});
    QTest::newRow("oversize") << u"oversize-result"_s
                              << std::optional(Misbehaviour{Mode::OversizeResult});
    QTest::newRow("oversize answer")
        << u"oversize-answer"_s << std::optional(Misbehaviour{Mode::OversizeAnswer});
    QTest::newRow("file address") << u"result-url-file"_s
                                  << std::optional(Misbehaviour{Mode::ResultUrlFile});
    QTest::newRow("data address") << u"result-url-data"_s
                                  << std::optional(Misbehaviour{Mode::ResultUrlData});
    QTest::newRow("redirect to a file")
        << u"redirect-to-file"_s << std::optional(Misbehaviour{Mode::RedirectToFile});
    // Trickle modes need a pause in milliseconds, so the bare name is refused.
    QTest::newRow("trickle without pause") << u"trickle-result"_s << std::optional<Misbehaviour>();
    QTest::newRow("negative delay") << u"delay=-1"_s << std::optional<Misbehaviour>();
    QTest::newRow("delay without number") << u"delay="_s << std::optional<Misbehaviour>();
    // The number must stand alone, and a unit suffix makes the text invalid.
    QTest::newRow("delay with unit") << u"delay=5ms"_s << std::optional<Misbehaviour>();
    QTest::newRow("unknown") << u"status404"_s << std::optional<Misbehaviour>();
    // Spellings are case-sensitive: Not-Json is refused, although not-json is accepted by the
    // command-line program.
    QTest::newRow("other case") << u"Not-Json"_s << std::optional<Misbehaviour>();
}

void TestUpscaleServerMisbehaviour::readsCommandLineSpellings()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Misbehaviour>, expected);

    // The optionals are compared with ==, so both the empty case and every field of a parsed value
    // must match.
    QVERIFY(Misbehaviour::fromString(text) == expected);
}

void TestUpscaleServerMisbehaviour::answersUploadBadly_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QByteArray>("body"); // compared in compact form when it is JSON

    // Each of these modes still sends status 200, so only the body reveals the fault.
    QTest::newRow("empty-body") << Mode::EmptyBody << QByteArray();
    QTest::newRow("not-json") << Mode::NotJson << "<html>busy</html>"_ba;
    QTest::newRow("json-array") << Mode::JsonArray << R"(["x"])"_ba;
    QTest::newRow("result-url-number") << Mode::ResultUrlNumber << R"({"result_url":42})"_ba;
}

void TestUpscaleServerMisbehaviour::answersUploadBadly()
{
    QFETCH(Mode, mode);
    QFETCH(QByteArray, body);
    m_server->setMisbehaviour({mode});

    const ServerAnswer answer = uploadPhoto();

    QCOMPARE(answer.status, 200);
    const QJsonDocument json = answer.json();
    // Valid JSON is written back in compact form, so spacing in the server's output does not
    // matter; any other body is compared byte for byte.
    QCOMPARE(json.isNull() ? answer.body : json.toJson(QJsonDocument::Compact), body);
}

void TestUpscaleServerMisbehaviour::notUtf8AnswersWithInvalidBytes()
{
    m_server->setMisbehaviour({Mode::NotUtf8});

    const ServerAnswer answer = uploadPhoto();

    QCOMPARE(answer.status, 200);
    QVERIFY(!answer.body.isEmpty());
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding invalid UTF-8 sets hasError, which is the proof required; the decoded text only
    // feeds the failure message.
    const QString text = utf8.decode(answer.body);
    QVERIFY2(utf8.hasError(), qPrintable(text));
}

void TestUpscaleServerMisbehaviour::status500StillCarriesAWorkingResult()
{
    m_server->setMisbehaviour({Mode::Status500});

    const ServerAnswer answer = uploadPhoto();

    // The 500 comes with a body that still names a real result, and 32 by 24 at scale 2 gives 64
    // by 48.
    QCOMPARE(answer.status, 500);
    const ServerAnswer result = m_client->get(QUrl(answer.json()[u"result_url"].toString()));
    QCOMPARE(result.status, 200);
    QCOMPARE(QImage::fromData(result.body).size(), QSize(64, 48));
}

void TestUpscaleServerMisbehaviour::delaysWithoutBlockingOtherRequests()
{
    // The 600 ms delay applies to the upload's answer only.
    m_server->setMisbehaviour({Mode::Delay, 600ms});
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *delayed = startPhotoUpload();
    QSignalSpy delayedFinished(delayed, &QNetworkReply::finished);

    // Sent after the upload and answered before it: the server's event loop keeps running.
    QTest::qWait(100);
    // x.jpg names no result, so the server answers 404 straight away.
    const ServerAnswer other = m_client->get(QUrl(m_server->baseAddress() + u"/results/x.jpg"_s));
    QCOMPARE(other.status, 404);
    // The delayed upload must still be open at this point.
    QCOMPARE(delayedFinished.count(), 0);

    const ServerAnswer answer = LoopbackClient::finish(delayed);
    // The clock started before the upload, so at least the full delay must have passed.
    QVERIFY(clock.elapsed() >= 600);
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.json()[u"result_url"].toString().startsWith(m_server->baseAddress()));
}

void TestUpscaleServerMisbehaviour::survivesAClientThatGaveUpDuringTheDelay()
{
    m_server->setMisbehaviour({Mode::Delay, 300ms});
    QNetworkReply *abandoned = startPhotoUpload();
    // The abort comes after 100 ms, well inside the 300 ms delay.
    QTest::qWait(100);
    abandoned->abort();
    // The reply is freed on a later event-loop pass, and nothing else owns it.
    abandoned->deleteLater();

    // The server answers into a connection that is gone by then; it must notice, not write.
    QTest::qWait(500);
    // The delay has run out within these 500 ms, and a clean upload must still work on the same
    // server.
    m_server->setMisbehaviour({});
    QCOMPARE(uploadPhoto().status, 200);
    // The abandoned upload was counted as well, so this one is the second.
    QCOMPARE(m_server->uploadCount(), 2);
}

void TestUpscaleServerMisbehaviour::closesConnectionsWhenDestroyedMidUpload()
{
    // Large enough that the enlargement is still running when the server goes away.
    QImage photo(1024, 768, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString key = QString::fromLatin1(BrisvaleConfig::upscaleApiKey);
    QNetworkReply *pending = m_client->startUpload(m_server->baseAddress(), appQuery(u"10"_s, key),
                                                   appUpload(jpegOf(photo), "10"));
    // The event loop runs until the server has taken in the upload, so it is destroyed while the
    // 1024 by 768 photo is being enlarged to 10240 by 7680.
    QTRY_VERIFY(m_server->uploadCount() == 1);

    m_server.reset();

    const ServerAnswer answer = LoopbackClient::finish(pending);
    // Status 0 together with an error means the connection closed without any HTTP answer.
    QCOMPARE(answer.status, 0);
    QVERIFY(answer.error != QNetworkReply::NoError);
    // Let the orphaned enlargement finish: nothing of it may reach the destroyed server.
    QThreadPool::globalInstance()->waitForDone();
    // Events left over from the finished enlargement are delivered now, so a stray call into the
    // destroyed server shows up within this test.
    QCoreApplication::processEvents();
}

void TestUpscaleServerMisbehaviour::servesABadResult_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QSize>("claimedSize"); // what the bytes' header says; invalid when none

    QTest::newRow("result-not-image") << Mode::ResultNotImage << QSize();
    // The bytes carry a header that claims 60000 by 60000, yet decoding them must fail.
    QTest::newRow("huge-dimensions") << Mode::HugeDimensions << QSize(60000, 60000);
}

void TestUpscaleServerMisbehaviour::servesABadResult()
{
    QFETCH(Mode, mode);
    QFETCH(QSize, claimedSize);
    m_server->setMisbehaviour({mode});

    const ServerAnswer answer = uploadPhoto();
    QCOMPARE(answer.status, 200);
    const ServerAnswer result = m_client->get(QUrl(answer.json()[u"result_url"].toString()));

    QCOMPARE(result.status, 200);
    QCOMPARE(result.contentType, "image/jpeg"_ba);
    // Under 4 KiB: the header may claim a huge image while the body itself stays small.
    QVERIFY(result.body.size() < 4096);
    // QBuffer needs a non-const array, hence the copy.
    QByteArray body = result.body;
    QBuffer bytes(&body);
    QImageReader reader(&bytes);
    // size reads only the image header, so it reports the claimed size without decoding; an
    // invalid QSize means no header was recognised.
    QCOMPARE(reader.size(), claimedSize);
    QVERIFY(reader.read().isNull());
}

void TestUpscaleServerMisbehaviour::truncatedResultDeliversLessThanDeclared()
{
    m_server->setMisbehaviour({Mode::TruncatedResult});

    const ServerAnswer answer = uploadPhoto();
    QCOMPARE(answer.status, 200);
    const ServerAnswer result = m_client->get(QUrl(answer.json()[u"result_url"].toString()));

    // A length is declared but fewer bytes arrive before the server closes, which the reply
    // reports as RemoteHostClosedError.
    QVERIFY(result.contentLength > 0);
    QVERIFY2(result.body.size() < result.contentLength,
             qPrintable(u"%1 of %2 bytes"_s.arg(result.body.size()).arg(result.contentLength)));
    QCOMPARE(result.error, QNetworkReply::RemoteHostClosedError);
}

void TestUpscaleServerMisbehaviour::tricklesOneByteAtATime_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("the upload's answer") << Mode::TrickleAnswer;
    QTest::newRow("the result") << Mode::TrickleResult;
}

void TestUpscaleServerMisbehaviour::tricklesOneByteAtATime()
{
    QFETCH(Mode, mode);
    // One byte every 200 ms.
    m_server->setMisbehaviour({mode, 200ms});

    QNetworkReply *reply = startPhotoUpload();
    // For TrickleResult the upload is answered normally, and the trickle applies to the result
    // fetch instead.
    if (mode == Mode::TrickleResult) {
        const ServerAnswer answer = LoopbackClient::finish(reply);
        QCOMPARE(answer.status, 200);
        reply = m_client->startGet(QUrl(answer.json()[u"result_url"].toString()));
    }
    // The unique_ptr frees the reply even when a check returns early.
    std::unique_ptr<QNetworkReply> owner(reply);
    // Waiting for the first byte gives the count below a known starting point.
    QTRY_VERIFY(reply->bytesAvailable() > 0);
    QTest::qWait(1000);

    // The whole is declared, but a second later only about five more bytes have come.
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // More than 50 bytes are declared, so the whole body cannot have arrived by now.
    QVERIFY2(declared > 50, qPrintable(QString::number(declared)));
    // At one byte per 200 ms a second adds about five, and 3 to 9 allows for timer jitter and for
    // the bytes already there.
    QVERIFY2(reply->bytesAvailable() >= 3 && reply->bytesAvailable() <= 9,
             qPrintable(QString::number(reply->bytesAvailable())));
    QVERIFY(!reply->isFinished());
    reply->abort();
}

void TestUpscaleServerMisbehaviour::oversizeResultGoesOnUntilTheClientHangsUp()
{
    m_server->setMisbehaviour({Mode::OversizeResult});
    const ServerAnswer answer = uploadPhoto();
    QCOMPARE(answer.status, 200);

    std::unique_ptr<QNetworkReply> reply(
        m_client->startGet(QUrl(answer.json()[u"result_url"].toString())));
    QByteArray start;
    qint64 received = 0;
    // Each piece is read and dropped as it arrives, so memory stays flat while the bytes are
    // counted; only the first two bytes are kept.
    connect(reply.get(), &QIODevice::readyRead, this, [&] {
        const QByteArray piece = reply->readAll();
        if (start.isEmpty())
            start = piece.first(2);
        received += piece.size();
    });
    // 64 << 20 is 64 MiB, far beyond a real result for a 32 by 24 photo at scale 2.
    constexpr qint64 enough = 64 << 20;
    QTRY_VERIFY_WITH_TIMEOUT(received > enough, 30000);

    // FF D8 is the JPEG start-of-image marker, so the stream begins like a real photo.
    QCOMPARE(start, "\xFF\xD8"_ba);
    // No Content-Length is declared, so the client has no way to know where the body should end.
    QVERIFY(!reply->header(QNetworkRequest::ContentLengthHeader).isValid());
    QVERIFY(!reply->isFinished());
    reply->abort();
    // The server notices the hang-up and stops sending.
    QTest::qWait(200);
}

void TestUpscaleServerMisbehaviour::namesResultsAClientMustNotFetch_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("scheme"); // of the result_url
    QTest::newRow("file address") << Mode::ResultUrlFile << u"file"_s;
    QTest::newRow("data address") << Mode::ResultUrlData << u"data"_s;
    QTest::newRow("redirect to a file") << Mode::RedirectToFile << u"http"_s;
}

void TestUpscaleServerMisbehaviour::namesResultsAClientMustNotFetch()
{
    QFETCH(Mode, mode);
    QFETCH(QString, scheme);
    m_server->setMisbehaviour({mode});

    const ServerAnswer answer = uploadPhoto();
    QCOMPARE(answer.status, 200);
    const QUrl url(answer.json()[u"result_url"].toString());
    // file and data addresses must be refused outright, and for http the address redirects to a
    // file.
    QCOMPARE(url.scheme(), scheme);

    // Each time the address leads to the real enlarged photo, so a client that followed it
    // would take it for a good result.
    QList<QByteArray> photos;
    // For a file address, the file really exists and holds the result.
    if (mode == Mode::ResultUrlFile) {
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        photos << file.readAll();
    } else if (mode == Mode::ResultUrlData) {
        const QString text = url.toString();
        const QString marker = u";base64,"_s;
        QVERIFY(text.contains(marker));
        // Everything after ;base64, is the photo itself, carried inside the URL.
        photos << QByteArray::fromBase64(
            text.sliced(text.indexOf(marker) + marker.size()).toLatin1());
    } else {
        const ServerAnswer redirect = m_client->get(url);
        // The client follows no redirects, so the 302 itself comes back.
        QCOMPARE(redirect.status, 302);
        const QUrl target(QString::fromUtf8(redirect.location));
        QCOMPARE(target.scheme(), u"file"_s);
        QFile file(target.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Both the redirect's target file and the 302's own body hold the photo.
        photos << file.readAll() << redirect.body;
    }
    // Each of them must decode to 64 by 48.
    for (const QByteArray &photo : std::as_const(photos))
        QCOMPARE(QImage::fromData(photo).size(), QSize(64, 48));
}

QTEST_GUILESS_MAIN(TestUpscaleServerMisbehaviour)
#include "tst_upscaleservermisbehaviour.moc"
