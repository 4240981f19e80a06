/*
 * Tests ResultImages, which loads an original and an upscaled picture from Documents in the
 * background and decodes them to fit a display size. Each test starts with an empty
 * TemporaryDataHome and writes its fixture files there. It then calls load and setDisplaySize in
 * either order and waits for isLoading to clear or for imagesChanged. The tests check the sizing
 * rule in decodedSize, decoding again from bytes kept in memory when the area grows, the console
 * lines and placeholders for missing or unreadable files, a ResultImages destroyed mid-load, and a
 * later load taking over from an earlier one.
 */
#include "Documents.h"
#include "ResultImages.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

namespace {

// Paths as an earlier installation stored them: only the file name still counts.
ImagePairModel pairNamed(const QString &stem)
{
    // This directory does not exist on the test machine, so loading can succeed only if the file
    // name is looked up under Documents.
    const QString oldDocuments = QStringLiteral("/var/mobile/Containers/Data/Old/Documents/");
    return {stem, oldDocuments + stem + QStringLiteral("_original.jpg"),
            oldDocuments + stem + QStringLiteral("_upscaled.png"), Timestamp{1}};
}

void writeDocument(const QString &fileName, const QImage &image, const char *format)
{
    // qFatal stops the whole run, because a fixture that was never written would make every later
    // assertion meaningless.
    if (!image.save(Documents::filePath(fileName), format))
        qFatal("cannot write a fixture");
}

} // namespace

class TestResultImages : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryDataHome> m_home;

    static void waitUntilLoaded(const ResultImages &images)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!images.isLoading(), 20000);
    }

private slots:
    // A fresh data home per test keeps one test's fixture files from satisfying another test's
    // load.
    void init() { m_home = std::make_unique<TemporaryDataHome>(); }
    void cleanup() { m_home.reset(); }

    void loadsBothPicturesOffTheGuiThread()
    {
        writeDocument(QStringLiteral("A_original.jpg"), makeTestImage(320, 240), "jpeg");
        writeDocument(QStringLiteral("A_upscaled.png"), makeTestImage(1280, 960), "png");
        ResultImages images;
        ConsoleCapture capture;
        images.load(pairNamed(QStringLiteral("A")));
        // load returns at once, with nothing decoded yet and the loading flag set.
        QVERIFY(images.isLoading());
        QVERIFY(!images.hasOriginalImage());
        // Nothing is decoded before the area has a size.
        QTest::qWait(100);
        QVERIFY(images.isLoading());
        // Giving the area a size is what starts the decode.
        images.setDisplaySize(QSize(640, 480));
        waitUntilLoaded(images);
        // The picked photo is smaller than the area and keeps its size; the enlarged image is
        // decoded at the area's.
        QCOMPARE(images.originalImage().size(), QSize(320, 240));
        // 1280x960 has the area's 4:3 proportions, so it is decoded at exactly 640x480, while the
        // 320x240 original is smaller than the area and is kept at its own size.
        QCOMPARE(images.upscaledImage().size(), QSize(640, 480));
        QVERIFY(images.hasOriginalImage() && images.hasUpscaledImage());
        // An empty console means neither file produced an "image not found" line.
        QCOMPARE(capture.lines(), QStringList());

        // Held for the drag: the files are not needed any more.
        QFile::remove(Documents::filePath(QStringLiteral("A_original.jpg")));
        QFile::remove(Documents::filePath(QStringLiteral("A_upscaled.png")));
        // The decoded images stay in memory after their files are gone.
        QCOMPARE(images.upscaledImage().size(), QSize(640, 480));
        QCOMPARE(capture.lines(), QStringList());
    }

    void decodesAgainOnlyWhenTheAreaGrowsPastThePicture()
    {
        writeDocument(QStringLiteral("G_original.jpg"), makeTestImage(2000, 1500), "jpeg");
        // The .png name holds JPEG data here; the test expects it to decode all the same.
        writeDocument(QStringLiteral("G_upscaled.png"), makeTestImage(4000, 3000), "jpeg");
        ResultImages images;
        ConsoleCapture capture;
        images.setDisplaySize(QSize(300, 300));
        images.load(pairNamed(QStringLiteral("G")));
        waitUntilLoaded(images);
        // Covering 300x300 from 2000x1500 needs the larger scale, max(300/2000, 300/1500) = 0.2,
        // which gives 400x300.
        QCOMPARE(images.originalImage().size(), QSize(400, 300));
        QCOMPARE(images.upscaledImage().size(), QSize(400, 300));
        // Grown pictures come from the bytes read when the screen appeared.
        QVERIFY(QFile::remove(Documents::filePath(QStringLiteral("G_original.jpg"))));
        QVERIFY(QFile::remove(Documents::filePath(QStringLiteral("G_upscaled.png"))));
        QSignalSpy changed(&images, &ResultImages::imagesChanged);

        // 200x150 fits inside the decoded 400x300, so nothing is decoded again and no signal is
        // emitted.
        images.setDisplaySize(QSize(200, 150));
        QTest::qWait(100);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(images.upscaledImage().size(), QSize(400, 300));

        // 400x240 is still covered by 400x300 in both directions, so no decode follows.
        images.setDisplaySize(QSize(400, 240));
        QTest::qWait(100);
        QCOMPARE(changed.size(), 0);

        // For 800x500 the scale becomes max(800/2000, 500/1500) = 0.4, which gives 800x600 from
        // 2000x1500. That exceeds the held 400x300, so both pictures are decoded again, from bytes
        // because the files are deleted, and one signal follows.
        images.setDisplaySize(QSize(800, 500));
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 20000);
        QCOMPARE(images.originalImage().size(), QSize(800, 600));
        QCOMPARE(images.upscaledImage().size(), QSize(800, 600));
        QVERIFY(!images.isLoading());
        QCOMPARE(capture.lines(), QStringList());
    }

    void decodedSizeCoversTheAreaAndNeverEnlarges_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("decoded");

        // The scale is max(326/10240, 470/7680) ≈ 0.0612, so the height fills 470 and the width is
        // 10240·470/7680 ≈ 626.7, which becomes 627.
        QTest::newRow("area taller than the picture")
            << QSize(10240, 7680) << QSize(326, 470) << QSize(627, 470);
        // Here the width sets the scale, 600/7680, so 10240 shrinks to 800 while the width fills
        // 600.
        QTest::newRow("area wider than the picture")
            << QSize(7680, 10240) << QSize(600, 400) << QSize(600, 800);
        QTest::newRow("same proportions")
            << QSize(2048, 1536) << QSize(512, 384) << QSize(512, 384);
        QTest::newRow("picture smaller than the area")
            << QSize(300, 400) << QSize(326, 470) << QSize(300, 400);
        // Covering the area would mean enlarging the 400 height to 470, so the picture keeps its
        // own size even though its width exceeds the area.
        QTest::newRow("picture smaller in one direction")
            << QSize(1000, 400) << QSize(326, 470) << QSize(1000, 400);
        // An empty area gives no target, so the full picture size comes back.
        QTest::newRow("no area yet") << QSize(2048, 1536) << QSize() << QSize(2048, 1536);
    }

    void decodedSizeCoversTheAreaAndNeverEnlarges()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(QSize, decoded);
        QCOMPARE(ResultImages::decodedSize(picture, area), decoded);
    }

    void picturesThatCannotBeHadShowPlaceholders_data()
    {
        QTest::addColumn<bool>("withPair");
        QTest::addColumn<bool>("original");       // file written
        QTest::addColumn<QByteArray>("upscaled"); // null: no file; else its bytes
        QTest::addColumn<QStringList>("console");

        // The prefix ends in two spaces; when there is no pair, nothing follows it.
        const QString name = QStringLiteral("image not found for:  ");
        QTest::newRow("picked photo missing")
            << true << false << QByteArray("png")
            << QStringList{name + QStringLiteral("B_original.jpg")};
        QTest::newRow("enlarged image missing")
            << true << true << QByteArray() << QStringList{name + QStringLiteral("B_upscaled.png")};
        QTest::newRow("both missing, picked photo named first")
            << true << false << QByteArray()
            << QStringList{name + QStringLiteral("B_original.jpg"),
                           name + QStringLiteral("B_upscaled.png")};
        // The file exists but holds no image, which logs nothing and leaves only a placeholder.
        QTest::newRow("enlarged file no image")
            << true << true << QByteArray("<html>") << QStringList();
        // Without a pair, the prefix is printed once for each picture with no file name, and
        // neither image is present even though files exist.
        QTest::newRow("no pair") << false << true << QByteArray("png") << QStringList{name, name};
    }

    void picturesThatCannotBeHadShowPlaceholders()
    {
        QFETCH(bool, withPair);
        QFETCH(bool, original);
        QFETCH(QByteArray, upscaled);
        QFETCH(QStringList, console);
        if (original)
            writeDocument(QStringLiteral("B_original.jpg"), makeTestImage(64, 48), "jpeg");
        // The marker "png" writes a real PNG; any other non-null bytes are written raw under the
        // PNG name.
        if (upscaled == "png") {
            writeDocument(QStringLiteral("B_upscaled.png"), makeTestImage(128, 96), "png");
        } else if (!upscaled.isNull()) {
            QFile file(Documents::filePath(QStringLiteral("B_upscaled.png")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(upscaled);
        }

        ResultImages images;
        // The size is set before load, so decoding can start as soon as load is called.
        images.setDisplaySize(QSize(64, 48));
        ConsoleCapture capture;
        images.load(withPair ? std::optional(pairNamed(QStringLiteral("B"))) : std::nullopt);
        waitUntilLoaded(images);
        QCOMPARE(capture.lines(), console);
        QCOMPARE(images.hasOriginalImage(), withPair && original);
        QCOMPARE(images.hasUpscaledImage(), withPair && upscaled == "png");
    }

    void closingTheScreenWhileLoadingDropsTheResult()
    {
        writeDocument(QStringLiteral("B_original.jpg"), makeTestImage(320, 240), "jpeg");
        writeDocument(QStringLiteral("B_upscaled.png"), makeTestImage(2560, 1920), "png");
        auto images = std::make_unique<ResultImages>();
        images->setDisplaySize(QSize(320, 240));
        images->load(pairNamed(QStringLiteral("B")));
        images.reset(); // the screen closed before the pictures were decoded
        // Waits for the background decode to finish on the global pool after its owner is gone.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QTest::qWait(50); // the finished decode must find nothing to deliver to
    }

    void aLaterLoadWinsOverAnEarlierOneStillRunning()
    {
        writeDocument(QStringLiteral("C_original.jpg"), makeTestImage(2000, 1500), "jpeg");
        writeDocument(QStringLiteral("C_upscaled.png"), makeTestImage(4000, 3000), "png");
        writeDocument(QStringLiteral("D_original.jpg"), makeTestImage(30, 20), "jpeg");
        writeDocument(QStringLiteral("D_upscaled.png"), makeTestImage(60, 40), "png");
        ResultImages images;
        images.setDisplaySize(QSize(60, 40));
        QSignalSpy changed(&images, &ResultImages::imagesChanged);
        // C's large pictures take longer to decode than D's tiny ones, so C's result can arrive
        // after D's has been delivered.
        images.load(pairNamed(QStringLiteral("C")));
        images.load(pairNamed(QStringLiteral("D")));
        waitUntilLoaded(images);
        // Only D's 60x40 upscaled picture is this size; C's would decode to 60x45 for the same
        // area.
        QCOMPARE(images.upscaledImage().size(), QSize(60, 40));
        // The first load's late result must not replace the second's.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCOMPARE(images.originalImage().size(), QSize(30, 20));
        QCOMPARE(images.upscaledImage().size(), QSize(60, 40));
        // The emission count is fixed at three across both loads, so any extra emission from C's
        // late result would fail here.
        QCOMPARE(changed.size(), 3);
    }
};

QTEST_MAIN(TestResultImages)
#include "tst_resultimages.moc"
