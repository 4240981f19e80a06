#include "LoopbackClient.h"
#include "UpscaleServer.h"

#include <QBuffer>
#include <QElapsedTimer>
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

private:
    ServerAnswer uploadPhoto();
    QNetworkReply *startPhotoUpload();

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

    QTest::newRow("none") << u"none"_s << std::optional(Misbehaviour{});
    QTest::newRow("delay") << u"delay=1500"_s << std::optional(Misbehaviour{Mode::Delay, 1500ms});
    QTest::newRow("zero delay") << u"delay=0"_s << std::optional(Misbehaviour{Mode::Delay, 0ms});
    QTest::newRow("truncated") << u"truncated-result"_s
                               << std::optional(Misbehaviour{Mode::TruncatedResult});
    QTest::newRow("negative delay") << u"delay=-1"_s << std::optional<Misbehaviour>();
    QTest::newRow("delay without number") << u"delay="_s << std::optional<Misbehaviour>();
    QTest::newRow("delay with unit") << u"delay=5ms"_s << std::optional<Misbehaviour>();
    QTest::newRow("unknown") << u"status404"_s << std::optional<Misbehaviour>();
    QTest::newRow("other case") << u"Not-Json"_s << std::optional<Misbehaviour>();
}

void TestUpscaleServerMisbehaviour::readsCommandLineSpellings()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Misbehaviour>, expected);

    QVERIFY(Misbehaviour::fromString(text) == expected);
}

void TestUpscaleServerMisbehaviour::answersUploadBadly_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QByteArray>("body"); // compared in compact form when it is JSON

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
    QCOMPARE(json.isNull() ? answer.body : json.toJson(QJsonDocument::Compact), body);
}

void TestUpscaleServerMisbehaviour::notUtf8AnswersWithInvalidBytes()
{
    m_server->setMisbehaviour({Mode::NotUtf8});

    const ServerAnswer answer = uploadPhoto();

    QCOMPARE(answer.status, 200);
    QVERIFY(!answer.body.isEmpty());
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(answer.body);
    QVERIFY2(utf8.hasError(), qPrintable(text));
}

void TestUpscaleServerMisbehaviour::status500StillCarriesAWorkingResult()
{
    m_server->setMisbehaviour({Mode::Status500});

    const ServerAnswer answer = uploadPhoto();

    QCOMPARE(answer.status, 500);
    const ServerAnswer result = m_client->get(QUrl(answer.json()[u"result_url"].toString()));
    QCOMPARE(result.status, 200);
    QCOMPARE(QImage::fromData(result.body).size(), QSize(64, 48));
}

void TestUpscaleServerMisbehaviour::delaysWithoutBlockingOtherRequests()
{
    m_server->setMisbehaviour({Mode::Delay, 600ms});
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *delayed = startPhotoUpload();
    QSignalSpy delayedFinished(delayed, &QNetworkReply::finished);

    // Sent after the upload and answered before it: the server's event loop keeps running.
    QTest::qWait(100);
    const ServerAnswer other = m_client->get(QUrl(m_server->baseAddress() + u"/results/x.jpg"_s));
    QCOMPARE(other.status, 404);
    QCOMPARE(delayedFinished.count(), 0);

    const ServerAnswer answer = LoopbackClient::finish(delayed);
    QVERIFY(clock.elapsed() >= 600);
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.json()[u"result_url"].toString().startsWith(m_server->baseAddress()));
}

void TestUpscaleServerMisbehaviour::survivesAClientThatGaveUpDuringTheDelay()
{
    m_server->setMisbehaviour({Mode::Delay, 300ms});
    QNetworkReply *abandoned = startPhotoUpload();
    QTest::qWait(100);
    abandoned->abort();
    abandoned->deleteLater();

    // The server answers into a connection that is gone by then; it must notice, not write.
    QTest::qWait(500);
    m_server->setMisbehaviour({});
    QCOMPARE(uploadPhoto().status, 200);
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
    QTRY_VERIFY(m_server->uploadCount() == 1);

    m_server.reset();

    const ServerAnswer answer = LoopbackClient::finish(pending);
    QCOMPARE(answer.status, 0);
    QVERIFY(answer.error != QNetworkReply::NoError);
    // Let the orphaned enlargement finish: nothing of it may reach the destroyed server.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void TestUpscaleServerMisbehaviour::servesABadResult_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QSize>("claimedSize"); // what the bytes' header says; invalid when none

    QTest::newRow("result-not-image") << Mode::ResultNotImage << QSize();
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
    QVERIFY(result.body.size() < 4096);
    QByteArray body = result.body;
    QBuffer bytes(&body);
    QImageReader reader(&bytes);
    QCOMPARE(reader.size(), claimedSize);
    QVERIFY(reader.read().isNull());
}

void TestUpscaleServerMisbehaviour::truncatedResultDeliversLessThanDeclared()
{
    m_server->setMisbehaviour({Mode::TruncatedResult});

    const ServerAnswer answer = uploadPhoto();
    QCOMPARE(answer.status, 200);
    const ServerAnswer result = m_client->get(QUrl(answer.json()[u"result_url"].toString()));

    QVERIFY(result.contentLength > 0);
    QVERIFY2(result.body.size() < result.contentLength,
             qPrintable(u"%1 of %2 bytes"_s.arg(result.body.size()).arg(result.contentLength)));
    QCOMPARE(result.error, QNetworkReply::RemoteHostClosedError);
}

QTEST_GUILESS_MAIN(TestUpscaleServerMisbehaviour)
#include "tst_upscaleservermisbehaviour.moc"
