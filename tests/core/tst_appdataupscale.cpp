/*
 * Runs AppData's whole upscale against UpscaleServiceBed's local server. A success must publish
 * the result and the history in a set order of events. Each kind of server misbehaviour, and a
 * picture that will not encode, must end loading at once and raise the matching alert about half a
 * second later. Every write is watched for being made off the GUI thread, and cleanup drains the
 * global thread pool before checking that count.
 */
#include "AppData.h"
#include "Bundle.h"
#include "UpscaleServiceBed.h"
#include "UserDefaults.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QThreadPool>

namespace {

const QString apiKey = UpscaleServiceBed::apiKey;
using Mode = Misbehaviour::Mode;

} // namespace

class TestAppDataUpscale : public QObject {
    Q_OBJECT

    struct Bed : UpscaleServiceBed {
        // Declared in the derived struct, so it is destroyed before the base bed's server and
        // defaults.
        std::unique_ptr<AppData> appData;
    };
    std::optional<Bed> m_bed;
    QStringList m_events;
    // Counts objectWillChange emissions on any thread other than this object's; cleanup requires
    // zero.
    int m_writesOffTheGuiThread = 0;

    void makeAppData(std::chrono::milliseconds timeout) { makeAppData(m_bed->endpoint(timeout)); }

    void makeAppData(const UpscaleEndpoint &endpoint)
    {
        // Replaces any AppData the bed held, so a test can rebuild it with its own endpoint after
        // init.
        m_bed->appData = std::make_unique<AppData>(Bundle::main(), m_bed->defaults, endpoint);
        AppData *appData = m_bed->appData.get();
        // Every write announces itself first, so this sees each one, on the thread that makes it.
        connect(
            appData, &AppData::objectWillChange, this,
            [this] {
                if (QThread::currentThread() != thread())
                    ++m_writesOffTheGuiThread;
            },
            Qt::DirectConnection);
        connect(appData, &AppData::isFetchingImageChanged, this, [this, appData] {
            // Logs the server's upload count at each loading change, which shows whether loading
            // began before the upload arrived.
            m_events << QStringLiteral("fetching %1 (uploads %2)")
                            .arg(appData->isFetchingImage())
                            .arg(m_bed->server->uploadCount());
        });
        connect(appData, &AppData::resultImagePairChanged, this, [this] {
            m_events << QStringLiteral("result");
            // Marks the end of this turn of the event loop.
            QMetaObject::invokeMethod(
                this, [this] { m_events << QStringLiteral("next turn"); }, Qt::QueuedConnection);
        });
    }

    // QCoro::waitFor runs a local event loop until the task returned by startUpscale finishes.
    void upscale(const QImage &image) { QCoro::waitFor(m_bed->appData->startUpscale(image)); }

private slots:
    void init()
    {
        m_bed.emplace();
        QVERIFY(m_bed->port != 0);
        m_events.clear();
        m_writesOffTheGuiThread = 0;
        // The default AppData gets a 20 s time-out; the failure test builds its own with shorter
        // limits.
        makeAppData(std::chrono::seconds(20));
    }

    void cleanup()
    {
        // Background work must end within 20 s, before the off-thread count is checked and the
        // server torn down, so late writes are still counted.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QCOMPARE(m_writesOffTheGuiThread, 0);
        m_bed.reset();
    }

    void wholeUpscalePublishesTheResultAndTheHistory()
    {
        // x10 on a 24×16 picture: the upload query must carry scale=10, and the saved upscaled
        // image must measure 240×160.
        m_bed->appData->setHDScale(ScaleTypes::x10);
        m_bed->appData->imageUpscalerManager().storeImagePair(
            {QStringLiteral("OLDER"), {}, {}, Timestamp{1}});
        ConsoleCapture console;
        upscale(makeTestImage(24, 16));
        QTRY_VERIFY_WITH_TIMEOUT(m_bed->appData->resultImagePair().has_value(), 20000);
        // Four events: loading on, result, loading off, then the queued marker.
        QTRY_COMPARE(m_events.size(), 4);

        QCOMPARE(m_bed->server->lastUpload()->url.query(),
                 QStringLiteral("scale=10&apikey=") + apiKey);
        // Loading begins before anything is sent; it ends in the step that publishes the result.
        QCOMPARE(
            m_events,
            (QStringList{QStringLiteral("fetching 1 (uploads 0)"), QStringLiteral("result"),
                         QStringLiteral("fetching 0 (uploads 1)"), QStringLiteral("next turn")}));
        const ImagePairModel pair = *m_bed->appData->resultImagePair();
        QCOMPARE(QImage(pair.upscaledImagePath).size(), QSize(240, 160));
        QVERIFY(console.lines().contains(QStringLiteral("debug: fetchUpscaledImage success")));
        QVERIFY(console.lines().contains(QStringLiteral("Success: ") + pair.description()));
        QVERIFY(pair.description().startsWith(QStringLiteral("ImagePairModel(id: \"") + pair.id +
                                              QStringLiteral("\", ")));

        // The pool is drained first so the stored pair is on disk before the reload; the new pair
        // then comes first and OLDER last.
        QThreadPool::globalInstance()->waitForDone();
        m_bed->appData->reloadHistory();
        QTRY_COMPARE(m_bed->appData->imagePairs().size(), 2);
        QCOMPARE(m_bed->appData->imagePairs().first(), pair);
        QCOMPARE(m_bed->appData->imagePairs().last().id, QStringLiteral("OLDER"));
        QCOMPARE(m_bed->appData->alertMessage(), std::nullopt);
    }

    void failuresEndLoadingAtOnceAndAlertHalfASecondLater_data()
    {
        QTest::addColumn<Misbehaviour>("misbehaviour");
        QTest::addColumn<bool>("pictureEncodes");
        QTest::addColumn<QString>("alert");
        // Time-outs and deadlines give "Server Busy"; every other failure gives "Unknown Error".
        QTest::newRow("time-out") << Misbehaviour{Mode::Delay, std::chrono::milliseconds(3000)}
                                  << true << QStringLiteral("Server Busy");
        QTest::newRow("unusable answer")
            << Misbehaviour{Mode::NotJson, {}} << true << QStringLiteral("Unknown Error");
        QTest::newRow("answer without a body")
            << Misbehaviour{Mode::EmptyBody, {}} << true << QStringLiteral("Unknown Error");
        QTest::newRow("result that is no image")
            << Misbehaviour{Mode::ResultNotImage, {}} << true << QStringLiteral("Unknown Error");
        // A byte every 100 ms never lets the idle time-out fire; the deadline ends the transfer.
        QTest::newRow("answer trickling past the deadline")
            << Misbehaviour{Mode::TrickleAnswer, std::chrono::milliseconds(100)} << true
            << QStringLiteral("Server Busy");
        QTest::newRow("result trickling past the deadline")
            << Misbehaviour{Mode::TrickleResult, std::chrono::milliseconds(100)} << true
            << QStringLiteral("Server Busy");
        QTest::newRow("result larger than any image")
            << Misbehaviour{Mode::OversizeResult, {}} << true << QStringLiteral("Unknown Error");
        QTest::newRow("result_url a file: address")
            << Misbehaviour{Mode::ResultUrlFile, {}} << true << QStringLiteral("Unknown Error");
        // The server behaves normally here; the failure comes from a null QImage, which has no
        // JPEG data.
        QTest::newRow("picture without JPEG data")
            << Misbehaviour{} << false << QStringLiteral("Unknown Error");
    }

    void failuresEndLoadingAtOnceAndAlertHalfASecondLater()
    {
        QFETCH(Misbehaviour, misbehaviour);
        QFETCH(bool, pictureEncodes);
        QFETCH(QString, alert);
        // A 400 ms idle time-out, a 1.2 s overall deadline and an 8 MiB result cap (8 << 20 =
        // 8,388,608 bytes) keep each failure well inside the waits below.
        UpscaleEndpoint endpoint = m_bed->endpoint(std::chrono::milliseconds(400));
        endpoint.deadline = std::chrono::milliseconds(1200);
        endpoint.largestResult = 8 << 20;
        makeAppData(endpoint);
        m_bed->server->setMisbehaviour(misbehaviour);

        QElapsedTimer sinceLoadingEnded;
        // The timer starts when loading turns off, so the alert's delay is measured from that
        // moment.
        connect(m_bed->appData.get(), &AppData::isFetchingImageChanged, this, [&] {
            if (!m_bed->appData->isFetchingImage())
                sinceLoadingEnded.start();
        });
        ConsoleCapture console;
        upscale(pictureEncodes ? makeTestImage(24, 16) : QImage());
        QTRY_VERIFY_WITH_TIMEOUT(sinceLoadingEnded.isValid(), 20000);
        QCOMPARE(m_bed->appData->alertMessage(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(m_bed->appData->alertMessage().has_value(), 5000);
        // At least 450 ms must pass, leaving 50 ms of slack under the half-second delay for timer
        // coarseness.
        QVERIFY2(sinceLoadingEnded.elapsed() >= 450,
                 qPrintable(QString::number(sinceLoadingEnded.elapsed())));
        QCOMPARE(*m_bed->appData->alertMessage(), alert);
        QVERIFY(!m_bed->appData->isFetchingImage());
        QVERIFY(!m_bed->appData->resultImagePair().has_value());
        QVERIFY(console.lines().contains(QStringLiteral("debug: fetchUpscaledImage fail")));
    }
};

QTEST_MAIN(TestAppDataUpscale)
#include "tst_appdataupscale.moc"
