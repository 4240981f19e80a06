#include "AppData.h"
#include "Bundle.h"
#include "TestSupport.h"
#include "UpscaleServer.h"
#include "UserDefaults.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QThreadPool>

namespace {

const QString apiKey = QStringLiteral("testkey0000000000000000000000000000000000000000001");
using Mode = Misbehaviour::Mode;

} // namespace

class TestAppDataUpscale : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryDataHome> m_home;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<UpscaleServer> m_server;
    std::unique_ptr<AppData> m_appData;
    QStringList m_events;
    int m_writesOffTheGuiThread = 0;

    void makeAppData(std::chrono::milliseconds timeout)
    {
        m_appData = std::make_unique<AppData>(
            Bundle::main(), *m_defaults,
            UpscaleEndpoint{QUrl(m_server->baseAddress()), apiKey, timeout});
        AppData *appData = m_appData.get();
        // Every write announces itself first, so this sees each one, on the thread that makes it.
        connect(
            appData, &AppData::objectWillChange, this,
            [this] {
                if (QThread::currentThread() != thread())
                    ++m_writesOffTheGuiThread;
            },
            Qt::DirectConnection);
        connect(appData, &AppData::isFetchingImageChanged, this, [this, appData] {
            m_events << QStringLiteral("fetching %1 (uploads %2)")
                            .arg(appData->isFetchingImage())
                            .arg(m_server->uploadCount());
        });
        connect(appData, &AppData::resultImagePairChanged, this, [this] {
            m_events << QStringLiteral("result");
            // Marks the end of this turn of the event loop.
            QMetaObject::invokeMethod(
                this, [this] { m_events << QStringLiteral("next turn"); }, Qt::QueuedConnection);
        });
    }

    void upscale(const QImage &image) { QCoro::waitFor(m_appData->startUpscale(image)); }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryDataHome>();
        m_defaults =
            std::make_unique<UserDefaults>(m_home->path() + QStringLiteral("/defaults.dat"));
        m_server = std::make_unique<UpscaleServer>(UpscaleServerOptions{apiKey, {}});
        QVERIFY(m_server->listen() != 0);
        m_events.clear();
        m_writesOffTheGuiThread = 0;
        makeAppData(std::chrono::seconds(20));
    }

    void cleanup()
    {
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QCOMPARE(m_writesOffTheGuiThread, 0);
        m_appData.reset();
        m_server.reset();
        m_defaults.reset();
        m_home.reset();
    }

    void wholeUpscalePublishesTheResultAndTheHistory()
    {
        m_appData->setHDScale(ScaleTypes::x10);
        m_appData->imageUpscalerManager().storeImagePair(
            {QStringLiteral("OLDER"), {}, {}, Timestamp{1}});
        ConsoleCapture console;
        upscale(makeTestImage(24, 16));
        QTRY_VERIFY_WITH_TIMEOUT(m_appData->resultImagePair().has_value(), 20000);
        QTRY_COMPARE(m_events.size(), 4);

        QCOMPARE(m_server->lastUpload()->url.query(), QStringLiteral("scale=10&apikey=") + apiKey);
        // Loading begins before anything is sent; it ends in the step that publishes the result.
        QCOMPARE(
            m_events,
            (QStringList{QStringLiteral("fetching 1 (uploads 0)"), QStringLiteral("result"),
                         QStringLiteral("fetching 0 (uploads 1)"), QStringLiteral("next turn")}));
        const ImagePairModel pair = *m_appData->resultImagePair();
        QCOMPARE(QImage(pair.upscaledImagePath).size(), QSize(240, 160));
        QVERIFY(console.lines().contains(QStringLiteral("debug: fetchUpscaledImage success")));
        QVERIFY(console.lines().contains(QStringLiteral("Success: ") + pair.description()));
        QVERIFY(pair.description().startsWith(QStringLiteral("ImagePairModel(id: \"") + pair.id +
                                              QStringLiteral("\", ")));

        QThreadPool::globalInstance()->waitForDone();
        m_appData->reloadHistory();
        QTRY_COMPARE(m_appData->imagePairs().size(), 2);
        QCOMPARE(m_appData->imagePairs().first(), pair);
        QCOMPARE(m_appData->imagePairs().last().id, QStringLiteral("OLDER"));
        QCOMPARE(m_appData->alertMessage(), std::nullopt);
    }

    void failuresEndLoadingAtOnceAndAlertHalfASecondLater_data()
    {
        QTest::addColumn<Misbehaviour>("misbehaviour");
        QTest::addColumn<bool>("pictureEncodes");
        QTest::addColumn<QString>("alert");
        QTest::newRow("time-out") << Misbehaviour{Mode::Delay, std::chrono::milliseconds(3000)}
                                  << true << QStringLiteral("Server Busy");
        QTest::newRow("unusable answer")
            << Misbehaviour{Mode::NotJson, {}} << true << QStringLiteral("Unknown Error");
        QTest::newRow("answer without a body")
            << Misbehaviour{Mode::EmptyBody, {}} << true << QStringLiteral("Unknown Error");
        QTest::newRow("result that is no image")
            << Misbehaviour{Mode::ResultNotImage, {}} << true << QStringLiteral("Unknown Error");
        QTest::newRow("picture without JPEG data")
            << Misbehaviour{} << false << QStringLiteral("Unknown Error");
    }

    void failuresEndLoadingAtOnceAndAlertHalfASecondLater()
    {
        QFETCH(Misbehaviour, misbehaviour);
        QFETCH(bool, pictureEncodes);
        QFETCH(QString, alert);
        makeAppData(std::chrono::milliseconds(400));
        m_server->setMisbehaviour(misbehaviour);

        QElapsedTimer sinceLoadingEnded;
        connect(m_appData.get(), &AppData::isFetchingImageChanged, this, [&] {
            if (!m_appData->isFetchingImage())
                sinceLoadingEnded.start();
        });
        ConsoleCapture console;
        upscale(pictureEncodes ? makeTestImage(24, 16) : QImage());
        QTRY_VERIFY_WITH_TIMEOUT(sinceLoadingEnded.isValid(), 20000);
        QCOMPARE(m_appData->alertMessage(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(m_appData->alertMessage().has_value(), 5000);
        QVERIFY2(sinceLoadingEnded.elapsed() >= 450,
                 qPrintable(QString::number(sinceLoadingEnded.elapsed())));
        QCOMPARE(*m_appData->alertMessage(), alert);
        QVERIFY(!m_appData->isFetchingImage());
        QVERIFY(!m_appData->resultImagePair().has_value());
        QVERIFY(console.lines().contains(QStringLiteral("debug: fetchUpscaledImage fail")));
    }
};

QTEST_MAIN(TestAppDataUpscale)
#include "tst_appdataupscale.moc"
