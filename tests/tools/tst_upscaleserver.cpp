/*
 * Runs an UpscaleServer on loopback, built fresh in init with the key below, and talks to it
 * through a LoopbackClient in the same way the app does. One group of tests checks which status
 * and JSON error each malformed upload draws. Another checks that a good upload at each offered
 * scale returns a result_url that serves a JPEG of the enlarged size and the same colour. The rest
 * check that the server records the last upload exactly as it was sent, and that result paths it
 * never issued answer 404.
 */
#include "LoopbackClient.h"
#include "UpscaleServer.h"

#include <QImageReader>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString apiKey = u"testkey0000000000000000000000000000000000000000042"_s;

QImage solidImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestUpscaleServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rejectsBadUploads_data();
    void rejectsBadUploads();
    void enlargesAndServesTheResult_data();
    void enlargesAndServesTheResult();
    void recordsTheUploadAsSent();
    void unknownResultIsNotFound_data();
    void unknownResultIsNotFound();

private:
    std::unique_ptr<UpscaleServer> m_server;
    std::unique_ptr<LoopbackClient> m_client;
};

void TestUpscaleServer::init()
{
    m_server = std::make_unique<UpscaleServer>(UpscaleServerOptions{apiKey, {}});
    // listen returns the chosen port, or 0 on failure; the test stops here with the server's own
    // reason instead of failing later on a refused connection.
    QVERIFY2(m_server->listen() != 0, qPrintable(m_server->errorString()));
    m_client = std::make_unique<LoopbackClient>();
}

void TestUpscaleServer::cleanup()
{
    m_client.reset();
    m_server.reset();
}

void TestUpscaleServer::rejectsBadUploads_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<UploadField>>("fields");
    QTest::addColumn<int>("status");

    // A small valid JPEG; each row spoils exactly one thing about an otherwise good upload that
    // uses the right key and scale 4.
    const QByteArray jpeg = jpegOf(solidImage(8, 6, qRgb(10, 20, 30)));
    const QList<UploadField> good = appUpload(jpeg, "4");
    QTest::newRow("wrong key") << appQuery(u"4"_s, u"wrong"_s) << good << 401;
    // The key is compared case-sensitively.
    QTest::newRow("key of another case") << appQuery(u"4"_s, apiKey.toUpper()) << good << 401;
    QTest::newRow("no key") << u"scale=4"_s << good << 401;
    // 3 is not one of the scales the server offers; 2, 4, 8 and 10 are accepted in
    // enlargesAndServesTheResult.
    QTest::newRow("scale not offered") << appQuery(u"3"_s, apiKey) << appUpload(jpeg, "3") << 400;
    QTest::newRow("scale not a number")
        << appQuery(u"ten"_s, apiKey) << appUpload(jpeg, "ten") << 400;
    QTest::newRow("no scale in query") << u"apikey="_s + apiKey << good << 400;
    // The scale appears twice, in the query and as a form field, and the two must agree; here it
    // is 8 against 4.
    QTest::newRow("form scale differs from query") << appQuery(u"8"_s, apiKey) << good << 400;
    // mid(1) keeps only the scale field, and first(1) only the image field.
    QTest::newRow("image part missing") << appQuery(u"4"_s, apiKey) << good.mid(1) << 400;
    QTest::newRow("scale part missing") << appQuery(u"4"_s, apiKey) << good.first(1) << 400;
    // Parts that form a valid request but hold no readable image draw 422, which keeps them apart
    // from the 400 of a malformed request.
    QTest::newRow("image part not an image")
        << appQuery(u"4"_s, apiKey) << appUpload("GIF89a but not really", "4") << 422;
    QTest::newRow("image part empty") << appQuery(u"4"_s, apiKey) << appUpload({}, "4") << 422;
    // A 6600 by 2 photo at scale 10 would come out 66000 pixels wide, and the server must refuse
    // it with 413.
    QTest::newRow("result too large")
        << appQuery(u"10"_s, apiKey) << appUpload(jpegOf(solidImage(6600, 2, 0)), "10") << 413;
}

void TestUpscaleServer::rejectsBadUploads()
{
    QFETCH(QString, query);
    QFETCH(QList<UploadField>, fields);
    QFETCH(int, status);

    const ServerAnswer answer = m_client->upload(m_server->baseAddress(), query, fields);

    QCOMPARE(answer.status, status);
    QCOMPARE(answer.contentType, "application/json"_ba);
    QVERIFY2(!answer.json()[u"error"].toString().isEmpty(), answer.body.constData());
    // Each row runs against a fresh server, so even a refused upload must bring the count to
    // exactly one.
    QCOMPARE(m_server->uploadCount(), 1);
}

void TestUpscaleServer::enlargesAndServesTheResult_data()
{
    QTest::addColumn<int>("scale");
    for (int scale : {2, 4, 8, 10})
        QTest::addRow("x%d", scale) << scale;
}

void TestUpscaleServer::enlargesAndServesTheResult()
{
    QFETCH(int, scale);
    // Channels far apart, so that a red/blue swap anywhere on the way shows.
    const QRgb colour = qRgb(200, 120, 30);
    // The same text goes into both the query and the scale field, so the two agree.
    const QByteArray scaleText = QByteArray::number(scale);

    const ServerAnswer upload =
        m_client->upload(m_server->baseAddress(), appQuery(QString::fromLatin1(scaleText), apiKey),
                         appUpload(jpegOf(solidImage(24, 18, colour)), scaleText));

    QCOMPARE(upload.status, 200);
    QCOMPARE(upload.contentType, "application/json"_ba);
    const QString resultUrl = upload.json()[u"result_url"].toString();
    // The result address points at this same server, under /results/, and names a .jpg file.
    QVERIFY2(resultUrl.startsWith(m_server->baseAddress() + u"/results/"_s),
             upload.body.constData());
    QVERIFY(resultUrl.endsWith(u".jpg"_s));

    const ServerAnswer result = m_client->get(QUrl(resultUrl));
    QCOMPARE(result.status, 200);
    QCOMPARE(result.error, QNetworkReply::NoError);
    QCOMPARE(result.contentType, "image/jpeg"_ba);
    // The declared length must equal what arrived, so the result was neither cut short nor padded.
    QCOMPARE(result.contentLength, result.body.size());
    QImage enlarged;
    QVERIFY(enlarged.loadFromData(result.body, "JPG"));
    // At scale 10, for example, the 24 by 18 source must come back as 240 by 180.
    QCOMPARE(enlarged.size(), QSize(24 * scale, 18 * scale));
    const QRgb centre = enlarged.pixel(enlarged.width() / 2, enlarged.height() / 2);
    // A tolerance of 12 per channel allows for two JPEG encodings and the resampling; a flat
    // colour should otherwise survive the enlargement unchanged.
    QVERIFY2(qAbs(qRed(centre) - qRed(colour)) < 12 && qAbs(qGreen(centre) - qGreen(colour)) < 12 &&
                 qAbs(qBlue(centre) - qBlue(colour)) < 12,
             qPrintable(QString::number(centre, 16)));
}

void TestUpscaleServer::recordsTheUploadAsSent()
{
    // A fresh server has recorded nothing yet.
    QVERIFY(!m_server->lastUpload());
    const QByteArray jpeg = jpegOf(solidImage(8, 6, qRgb(10, 20, 30)));

    m_client->upload(m_server->baseAddress(), appQuery(u"10"_s, apiKey), appUpload(jpeg, "10"));

    const std::optional<RecordedUpload> upload = m_server->lastUpload();
    QVERIFY(upload);
    // upload->url keeps the request's query, so the scale and the key can be read back exactly as
    // the client sent them.
    const QUrlQuery query(upload->url);
    QCOMPARE(query.queryItemValue(u"scale"_s), u"10"_s);
    QCOMPARE(query.queryItemValue(u"apikey"_s), apiKey);
    QCOMPARE(upload->parts.size(), 2);
    QCOMPARE(upload->parts[0].name, "image"_ba);
    QCOMPARE(upload->parts[0].fileName, std::optional("IMG_2040.jpeg"_ba));
    QCOMPARE(upload->parts[0].contentType, "image/jpeg"_ba);
    QCOMPARE(upload->parts[0].body, jpeg);
    QCOMPARE(upload->parts[1].name, "scale"_ba);
    QCOMPARE(upload->parts[1].body, "10"_ba);
    // Header names are matched without regard to case; an absent header gives an empty array,
    // which fails the checks below.
    const auto header = [&upload](QByteArrayView name) {
        for (const auto &[key, value] : upload->headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return QByteArray();
    };
    QVERIFY(header("content-type").startsWith("multipart/form-data; boundary="));
    // The Host header shows that the request went to the loopback address.
    QVERIFY(header("host").startsWith("127.0.0.1:"));
}

void TestUpscaleServer::unknownResultIsNotFound_data()
{
    QTest::addColumn<QString>("path");
    // A well-formed id that the server never issued.
    QTest::newRow("unknown id") << u"/results/00000000-0000-0000-0000-000000000000.jpg"_s;
    QTest::newRow("no extension") << u"/results/abc"_s;
    // A path with more than one segment under /results/ must not match any result.
    QTest::newRow("nested") << u"/results/a/b.jpg"_s;
}

void TestUpscaleServer::unknownResultIsNotFound()
{
    QFETCH(QString, path);

    const ServerAnswer answer = m_client->get(QUrl(m_server->baseAddress() + path));

    QCOMPARE(answer.status, 404);
}

QTEST_GUILESS_MAIN(TestUpscaleServer)
#include "tst_upscaleserver.moc"
