/*
 * Qt Test cases for the ResultCoverScene, a cover that shows a picked photo and its enlarged image
 * side by side across a draggable divider, with close and download buttons. The data home, the
 * temporary user home and the Pictures folder last for the whole process. initTestCase points the
 * XDG pictures directory into that temporary home, and init resets the scripted photo access, the
 * stored access answer and AppData's saved-alert flag before each test. writePair puts test images
 * into Documents, and open builds a new fixture and presents the pair. Tests then drag, tap or
 * remove files, and check the geometry, the console lines captured by ConsoleCapture, the saved
 * JPEG count and the stored answer.
 */
#include "AppDataSingleton.h"
#include "ComparisonSlider.h"
#include "Documents.h"
#include "PhotoAccessPrompt.h"
#include "ResultViewState.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

namespace {

// Scene that open loads into each new fixture.
const QString scene = QStringLiteral("ResultCoverScene");

// User-defaults key for the stored photo-access answer; init removes it so every test starts
// unanswered unless the test stores a value.
const QString accessKey = QStringLiteral("PhotoLibraryAuthorizationStatus");

// Writes a 300 x 400 JPEG as the original and a 1200 x 1600 horizontally flipped PNG as the
// enlarged image, each only if asked, so a false flag leaves that file missing.
ImagePairModel writePair(const QString &stem, bool withOriginal, bool withUpscaled)
{
    const QString original = stem + QStringLiteral("_original.jpg");
    const QString upscaled = stem + QStringLiteral("_upscaled.png");
    if (withOriginal)
        makeTestImage(300, 400).save(Documents::filePath(original), "JPEG");
    if (withUpscaled)
        makeTestImage(1200, 1600).mirrored(true, false).save(Documents::filePath(upscaled), "PNG");
    // Stored paths of an earlier installation: only their file names count.
    return {stem, QStringLiteral("/old/Documents/") + original,
            QStringLiteral("/old/Documents/") + upscaled, Timestamp{1}};
}

// Expected console line for a file that cannot be found, with two spaces after the colon, because
// the tests compare lines exactly.
QString notFound(const QString &fileName)
{
    return QStringLiteral("image not found for:  ") + fileName;
}

} // namespace

class TestResultView : public QObject {
    Q_OBJECT

    // AppData, the photo library and the user defaults live as long as the process, as in the
    // app; so do their data home and the Pictures folder.
    TemporaryDataHome m_home;
    // Temporary user home that holds the config folder and the Pictures folder set up in
    // initTestCase.
    QTemporaryDir m_userHome;
    // Folder where saved images land, Pictures/Brisvale inside the temporary user home.
    QString m_pictures;
    std::unique_ptr<ScreenFixture> m_screen;

    // Reaches AppData through the singleton's create function with no engine, the same AppData the
    // screen reads and writes.
    AppData &appData() { return *AppDataSingleton::create(nullptr, nullptr); }
    QQuickItem *find(const char *name) const { return m_screen->find(QString::fromLatin1(name)); }
    ComparisonSlider *slider() const
    {
        // Null when no object named "slider" exists or it is not a ComparisonSlider.
        return qobject_cast<ComparisonSlider *>(m_screen->findObject(QStringLiteral("slider")));
    }
    ResultViewState *screenState() const
    {
        // Null until the scene has made the object named "resultState"; open waits for that.
        return qobject_cast<ResultViewState *>(m_screen->findObject(QStringLiteral("resultState")));
    }
    bool shown() const { return m_screen->root()->property("shown").toBool(); }
    // Counts only .jpg files, so tests compare the count before and after a download.
    QStringList savedFiles() const
    {
        return QDir(m_pictures).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    }

    // Replaces any earlier fixture, sizes the window, then sets mirrored and pair before shown, so
    // the cover first appears with both already in place.
    void open(const ImagePairModel &pair,
              QSize windowSize = {ScreenFixture::windowWidth, ScreenFixture::windowHeight},
              bool mirrored = false)
    {
        m_screen = std::make_unique<ScreenFixture>(scene);
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
        m_screen->resize(windowSize);
        m_screen->root()->setProperty("mirrored", mirrored);
        m_screen->root()->setProperty("pair", QVariant::fromValue(pair));
        m_screen->root()->setProperty("shown", true);
        // The state object appears only once the cover is presented, then loads the pair's images.
        QTRY_VERIFY(screenState() != nullptr);
        QTRY_VERIFY(!screenState()->isLoading());
        // Panel y of 0 means the cover has fully arrived, so geometry checks see resting
        // positions.
        QTRY_COMPARE(find("coverPanel")->y(), 0.0);
    }

    QPointF handleCentre() const { return ScreenFixture::centreOf(find("handle")); }
    qreal maskWidth() const { return slider()->maskWidth(); }
    // Maps the item's own rectangle into scene coordinates, so items with different parents can be
    // compared.
    QRectF sceneRect(const char *name) const
    {
        const QQuickItem *item = find(name);
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // Where the divider's line stands, in the comparison area.
    qreal dividerX() const { return find("divider")->x() + find("divider")->width() / 2; }

    // Shared data column for tests that must hold at several window sizes, down to the smallest
    // the app's window allows.
    static void addWindowSizes()
    {
        QTest::addColumn<QSize>("windowSize");

        QTest::newRow("phone-sized 390 x 844") << QSize(390, 844);
        QTest::newRow("landscape 1200 x 800") << QSize(1200, 800);
        QTest::newRow("portrait 800 x 1200") << QSize(800, 1200);
        QTest::newRow("smallest the app's window allows, 320 x 568") << QSize(320, 568);
    }

private slots:
    void initTestCase()
    {
        // The Pictures folder is looked up when the app's photo library is made.
        const QString config = m_userHome.filePath(QStringLiteral("config"));
        m_pictures = m_userHome.filePath(QStringLiteral("Pictures")) + QStringLiteral("/Brisvale");
        QVERIFY(QDir().mkpath(config));
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"" +
                   m_userHome.filePath(QStringLiteral("Pictures")).toUtf8() + "\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
    }

    void init()
    {
        // Clears the scripted answer, so only tests that set BRISVALE_PHOTO_ACCESS get one.
        qunsetenv("BRISVALE_PHOTO_ACCESS");
        UserDefaults::standard().remove(accessKey);
        // Resets the flag that downloads set, so each test sees only its own save.
        appData().setShowImageSavedToPhotosAlert(false);
    }

    void cleanup() { m_screen.reset(); }

    void appearsWithTheDividerInTheMiddleOfARoundedArea()
    {
        open(writePair(QStringLiteral("middle"), true, true));
        QQuickItem *area = find("comparisonArea");
        const qreal width = area->width();
        const qreal height = area->height();
        // The area and its paddings (16 around, 28 more below) keep the aspect 0.7.
        QCOMPARE((width + 32) / (height + 60), 0.7);
        QCOMPARE(width, ScreenFixture::windowWidth - 64.0);
        // The slider starts at the area's centre, so half the area shows each picture.
        QTRY_COMPARE(slider()->location(), QPointF(width / 2, height / 2));
        QCOMPARE(maskWidth(), width / 2);
        // The enlarged image's strip starts where the mask ends, at half the width.
        QCOMPARE(find("upscaledStrip")->x(), width / 2);
        QVERIFY(find("originalPicture")->isVisible());
        // Drawn from memory at the size it covers, not at the enlarged image's own.
        const QQuickItem *upscaled = find("upscaledPicture")->childItems().value(0);
        // A status of 1 is Image.Ready, so the implicit width below is the decoded size.
        QTRY_COMPARE(upscaled->property("status").toInt(), 1);
        // The enlarged image is decoded at least as wide as the area but below its full 1200
        // pixels.
        QVERIFY(upscaled->implicitWidth() >= width && upscaled->implicitWidth() < 1200);
        QVERIFY(!find("originalPlaceholder")->isVisible());
        QVERIFY(!find("upscaledPlaceholder")->isVisible());
        // The handle's lower edge stands 20 above the area's bottom.
        const QQuickItem *handle = find("handle");
        QCOMPARE(handle->mapToItem(area, QPointF(0, handle->height())).y(), height - 20);
        QCOMPARE(handle->width(), 30.0);
    }

    void theHeaderStaysInTheWindowAndTheCloseButtonCloses_data() { addWindowSizes(); }

    void theHeaderStaysInTheWindowAndTheCloseButtonCloses()
    {
        QFETCH(QSize, windowSize);
        open(writePair(QStringLiteral("close"), true, true), windowSize);
        // The window's rectangle in scene coordinates; each header item must lie wholly inside it.
        const QRectF window(QPointF(0, 0), windowSize);
        QVERIFY(window.contains(sceneRect("dismissButton")));
        QVERIFY(window.contains(sceneRect("title")));
        // The header stands above the pictures, not over them.
        QVERIFY(sceneRect("title").bottom() <= sceneRect("comparisonArea").top());
        QVERIFY(sceneRect("dismissButton").bottom() <= sceneRect("comparisonArea").top());
        QVERIFY(window.contains(sceneRect("downloadButton")));

        // Captures lines printed from here on, so the loading before it does not count.
        ConsoleCapture console;
        m_screen->tap(find("dismissButton"));
        QCOMPARE(console.lines(), QStringList{QStringLiteral("dismiss")});
        QVERIFY(!shown()); // the presenter's flag is cleared
        QTRY_VERIFY(!m_screen->findObject(QStringLiteral("cover"))->property("isShown").toBool());
    }

    void escapeDoesWhatTheCloseButtonDoes_data() { addWindowSizes(); }

    void escapeDoesWhatTheCloseButtonDoes()
    {
        QFETCH(QSize, windowSize);
        open(writePair(QStringLiteral("escape"), true, true), windowSize);
        // Key events reach the scene only in an active window, so the test asks for activation and
        // waits until it happens.
        m_screen->window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_screen->window()));
        ConsoleCapture console;
        QTest::keyClick(&m_screen->window(), Qt::Key_Escape);
        QCOMPARE(console.lines(), QStringList{QStringLiteral("dismiss")});
        QVERIFY(!shown());
        QTRY_VERIFY(!m_screen->findObject(QStringLiteral("cover"))->property("isShown").toBool());
    }

    void aResizeKeepsTheDividerOnTheEdgeOfTheEnlargedImage_data() { addWindowSizes(); }

    void aResizeKeepsTheDividerOnTheEdgeOfTheEnlargedImage()
    {
        QFETCH(QSize, windowSize);
        // Opens at the default size and resizes only after the drag, so the row's size is a change
        // from a known divider position.
        open(writePair(QStringLiteral("resize"), true, true));
        QQuickItem *area = find("comparisonArea");
        const qreal widthBefore = area->width();
        const QPointF start = handleCentre();
        // The target is area x 100 mapped to the scene; the drag moves only horizontally, by the
        // difference from the handle.
        const QPointF target = area->mapToScene(QPointF(100, 0));
        m_screen->drag(start, QPointF(target.x() - start.x(), 0));
        QCOMPARE(dividerX(), 100.0);

        m_screen->resize(windowSize);
        QCOMPARE(find("coverPanel")->width(), qreal(windowSize.width()));
        // The divider keeps its fraction of the width: 100 of a 326-wide area, placed at about 200
        // once the area is 652 wide.
        const qreal share = 100 / widthBefore;
        QCOMPARE(dividerX(), area->width() * share);
        QCOMPARE(find("divider")->height(), area->height());
        // The enlarged image shows from the divider to the area's right edge, drawn as if it
        // covered the whole area.
        QCOMPARE(find("upscaledStrip")->x(), dividerX());
        QCOMPARE(find("upscaledStrip")->x() + find("upscaledStrip")->width(), area->width());
        QCOMPARE(find("upscaledPicture")->mapToItem(area, QPointF(0, 0)).x(), 0.0);
        QCOMPARE(find("upscaledPicture")->width(), area->width());
        // A larger area gets pictures decoded for it, so they stay as sharp as the screen (the
        // test pictures are 300 x 400 and 1200 x 1600; the Image asks for whole pixels).
        for (const char *name : {"originalPicture", "upscaledPicture"}) {
            const QQuickItem *image = find(name)->childItems().value(0);
            // Each picture is re-decoded for the new area, at least the area's whole-pixel size
            // but capped at the source's own: the 300 x 400 original never needs more than 300 x
            // 400.
            QTRY_VERIFY(image->property("status").toInt() == 1 &&
                        image->implicitWidth() >= std::min(std::floor(area->width()), 300.0) &&
                        image->implicitHeight() >= std::min(std::floor(area->height()), 400.0));
        }

        // The divider is still where a finger finds it.
        const QPointF handle = handleCentre();
        // A second drag to three quarters of the resized area checks that the handle still follows
        // the finger there.
        const QPointF next = area->mapToScene(QPointF(area->width() * 0.75, 0));
        m_screen->drag(handle, QPointF(next.x() - handle.x(), 0));
        // The drag ends on whole pixels, so the expected place is the target rounded to a point
        // and mapped back into the area.
        QCOMPARE(dividerX(), area->mapFromScene(QPointF(next.toPoint())).x());
        QCOMPARE(find("upscaledStrip")->x(), dividerX());
    }

    void draggingMovesTheDividerWithoutReadingTheFilesAgain()
    {
        const ImagePairModel pair = writePair(QStringLiteral("drag"), true, true);
        open(pair);
        QQuickItem *area = find("comparisonArea");
        // What the screen showed it keeps while it is shown; the drag must not need the files.
        QVERIFY(QFile::remove(currentImageLocation(pair.originalImagePath)));
        QVERIFY(QFile::remove(currentImageLocation(pair.upscaledImagePath)));
        ConsoleCapture console;
        const QPointF start = handleCentre();
        const QPointF target = area->mapToScene(QPointF(100, 0));
        m_screen->drag(start, QPointF(target.x() - start.x(), 0));
        // The mask covers the enlarged side, from the divider to the right edge, so it is the
        // area's width minus 100.
        QCOMPARE(maskWidth(), area->width() - 100);
        QCOMPARE(find("upscaledStrip")->x(), 100.0);
        QCOMPARE(find("divider")->x() + find("divider")->width() / 2, 100.0);
        QVERIFY(screenState()->hasOriginalImage());
        QVERIFY(screenState()->hasUpscaledImage());
        QVERIFY(!find("originalPlaceholder")->isVisible());
        // No "image not found" lines show that the drag read neither file again.
        QCOMPARE(console.lines(), QStringList());
    }

    // In a right-to-left language the picked photo is right of the divider and the enlarged
    // image left of it; the divider still goes exactly where the finger goes, the pictures are
    // not flipped, and the header's close button stands at the leading edge.
    void theDividerFollowsTheFingerInBothDirections_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<qreal>("fingerX"); // where the drag ends, in the area

        QTest::newRow("left to right, towards the left") << false << 100.0;
        QTest::newRow("left to right, towards the right") << false << 250.0;
        QTest::newRow("right to left, towards the left") << true << 100.0;
        QTest::newRow("right to left, towards the right") << true << 250.0;
    }

    void theDividerFollowsTheFingerInBothDirections()
    {
        QFETCH(bool, mirrored);
        QFETCH(qreal, fingerX);
        open(writePair(QStringLiteral("direction"), true, true),
             {ScreenFixture::windowWidth, ScreenFixture::windowHeight}, mirrored);
        QQuickItem *area = find("comparisonArea");
        // In both directions the divider starts in the middle of the area.
        QTRY_COMPARE(dividerX(), area->width() / 2);
        const QPointF start = handleCentre();
        const QPointF target = area->mapToScene(QPointF(fingerX, 0));
        m_screen->drag(start, QPointF(target.x() - start.x(), 0));
        QCOMPARE(dividerX(), fingerX);

        const QRectF strip = sceneRect("upscaledStrip");
        const QRectF areaRect = sceneRect("comparisonArea");
        // When mirrored, the enlarged strip runs from the area's left edge to the divider;
        // otherwise it runs from the divider to the right edge.
        if (mirrored) {
            QCOMPARE(strip.left(), areaRect.left());
            QCOMPARE(strip.width(), fingerX);
        } else {
            QCOMPARE(strip.left(), areaRect.left() + fingerX);
            QCOMPARE(strip.right(), areaRect.right());
        }
        // Either picture covers the whole area, the right way round.
        QCOMPARE(sceneRect("upscaledPicture"), areaRect);
        QCOMPARE(sceneRect("originalPicture"), areaRect);
        const qreal closeCentre = sceneRect("dismissButton").center().x();
        // The close button stands on the right only while mirrored.
        QCOMPARE(closeCentre > ScreenFixture::windowWidth / 2.0, mirrored);
    }

    void dragsThatDoNotCountLeaveTheDivider_data()
    {
        QTest::addColumn<QPointF>("fromHandle");
        QTest::addColumn<QPointF>("distance");

        // One drag starts 60 points left of the handle; the other starts on it but moves only 8
        // points.
        QTest::newRow("begins off the divider") << QPointF(-60, 0) << QPointF(-80, 0);
        QTest::newRow("moves less than 10 points") << QPointF(0, 0) << QPointF(-8, 0);
    }

    void dragsThatDoNotCountLeaveTheDivider()
    {
        QFETCH(QPointF, fromHandle);
        QFETCH(QPointF, distance);
        open(writePair(QStringLiteral("still"), true, true));
        const qreal before = maskWidth();
        m_screen->drag(handleCentre() + fromHandle, distance);
        QCOMPARE(maskWidth(), before);
    }

    // Dragging 20 points past the right edge moves the divider right of centre (the mask is below
    // half) without putting it on the edge (the mask is still above 0).
    void aFingerPastTheEdgeLeavesTheDividerAtItsLastPlaceInside()
    {
        open(writePair(QStringLiteral("edge"), true, true));
        QQuickItem *area = find("comparisonArea");
        const QPointF start = handleCentre();
        const qreal rightEdge = area->mapToScene(QPointF(area->width(), 0)).x();
        m_screen->drag(start, QPointF(rightEdge + 20 - start.x(), 0));
        QVERIFY(maskWidth() > 0);
        QVERIFY(maskWidth() < area->width() / 2);
    }

    void missingFilesShowTheirPlaceholders_data()
    {
        QTest::addColumn<bool>("withOriginal");
        QTest::addColumn<bool>("withUpscaled");

        QTest::newRow("picked photo missing") << false << true;
        QTest::newRow("enlarged image missing") << true << false;
        QTest::newRow("both missing") << false << false;
    }

    void missingFilesShowTheirPlaceholders()
    {
        QFETCH(bool, withOriginal);
        QFETCH(bool, withUpscaled);
        // Builds the stem from both flags, so each row writes and expects its own file names.
        const QString stem = QStringLiteral("missing-%1-%2").arg(withOriginal).arg(withUpscaled);
        // Capture starts before open, because the not-found lines are printed while the pair
        // loads.
        ConsoleCapture console;
        open(writePair(stem, withOriginal, withUpscaled));
        QStringList expected;
        if (!withOriginal)
            expected << notFound(stem + QStringLiteral("_original.jpg"));
        if (!withUpscaled)
            expected << notFound(stem + QStringLiteral("_upscaled.png"));
        // A missing original is reported before a missing enlarged image.
        QCOMPARE(console.lines(), expected);
        QCOMPARE(find("originalPlaceholder")->isVisible(), !withOriginal);
        QCOMPARE(find("upscaledPlaceholder")->isVisible(), !withUpscaled);
        // The enlarged image's placeholder covers the whole area, not only the divider's strip.
        QCOMPARE(find("upscaledPlaceholder")->width(), find("comparisonArea")->width());
    }

    void downloadWithAccessSavesANewFileAndClosesTheScreen()
    {
        // Scripts the access answer as authorized, so no question is shown.
        qputenv("BRISVALE_PHOTO_ACCESS", "authorized");
        const QStringList before = savedFiles();
        open(writePair(QStringLiteral("download"), true, true));
        ConsoleCapture console;
        m_screen->tap(find("downloadButton"));
        QTRY_VERIFY(!shown());
        // A successful save sets AppData's flag for the saved-to-Photos alert.
        QTRY_VERIFY(appData().showImageSavedToPhotosAlert());
        QCOMPARE(savedFiles().size(), before.size() + 1);
        QCOMPARE(console.lines(),
                 (QStringList{QStringLiteral("download tapped"),
                              QStringLiteral("Image saved successfully to Photos")}));
    }

    void theAccessAnswerIsKeptOnlyWhenThePersonGivesIt_data()
    {
        // The person taps a button of the question, or a script answers it without showing it.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QVariant>("storedBefore");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QVariant>("storedAfter");

        // An invalid QVariant stands for no stored answer; the stored values are the status enum
        // as 64-bit integers.
        const QVariant nothing;
        const QVariant authorized = qint64(PhotoAuthorizationStatus::authorized);
        const QVariant denied = qint64(PhotoAuthorizationStatus::denied);
        // alertButton1 answers Allow and alertButton0 answers Don't Allow.
        QTest::newRow("Allow") << QStringLiteral("alertButton1") << QByteArray() << nothing << true
                               << authorized;
        QTest::newRow("Don't Allow")
            << QStringLiteral("alertButton0") << QByteArray() << nothing << false << nothing;
        QTest::newRow("scripted authorized")
            << QString() << QByteArray("authorized") << nothing << true << nothing;
        QTest::newRow("scripted denied")
            << QString() << QByteArray("denied") << nothing << false << nothing;
        // A refusal an earlier version stored counts as no answer: the question is asked again.
        QTest::newRow("scripted authorized over a stored denied")
            << QString() << QByteArray("authorized") << denied << true << denied;
        // The person's stored grant stands: the question is not asked, so the script is not read.
        QTest::newRow("scripted denied over a stored authorized")
            << QString() << QByteArray("denied") << authorized << true << authorized;
    }

    void theAccessAnswerIsKeptOnlyWhenThePersonGivesIt()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, script);
        QFETCH(QVariant, storedBefore);
        QFETCH(bool, saves);
        QFETCH(QVariant, storedAfter);
        if (!script.isEmpty())
            qputenv("BRISVALE_PHOTO_ACCESS", script);
        // Stores a previous answer under the access key before the first download.
        if (storedBefore.isValid())
            UserDefaults::standard().setInteger(accessKey, storedBefore.toLongLong());
        const ImagePairModel pair = writePair(QStringLiteral("question"), true, true);
        const qsizetype before = savedFiles().size();
        // A kept grant serves the second download; a refusal is asked again and gets the same
        // answer; a scripted one answers it again.
        for (int save = 1; save <= 2; ++save) {
            // Clears the alert flag so the second download's save is seen on its own.
            appData().setShowImageSavedToPhotosAlert(false);
            open(pair);
            ConsoleCapture console;
            m_screen->tap(find("downloadButton"));
            // The screen closes at once, before anyone has answered.
            QTRY_VERIFY(!shown());
            // A row with a button taps it on the first download, and on the second only when the
            // first was refused; a kept grant shows no question the second time.
            if (!button.isEmpty() && (save == 1 || !saves)) {
                QTRY_VERIFY(m_screen->find(button) != nullptr &&
                            m_screen->find(button)->isVisible());
                QTest::qWait(300);
                m_screen->tap(m_screen->find(button));
            }
            const QString outcome =
                saves ? QStringLiteral("Image saved successfully to Photos")
                      : QStringLiteral("Photos access was not granted. Unable to save image.");
            // Exactly two lines: the tap, then the outcome of asking or of the script.
            QTRY_COMPARE(console.lines(),
                         (QStringList{QStringLiteral("download tapped"), outcome}));
            QVERIFY(!PhotoAccessPrompt::instance().isPresented());
            // Each save adds one file: after the second download, a row that saves has two more
            // than before.
            QTRY_COMPARE(savedFiles().size(), before + (saves ? save : 0));
            QTRY_COMPARE(appData().showImageSavedToPhotosAlert(), saves);
        }
        // The stored answer is compared as an optional, with no stored value expected where
        // storedAfter is invalid.
        QCOMPARE(UserDefaults::standard().integer(accessKey),
                 storedAfter.isValid() ? std::optional(storedAfter.toLongLong()) : std::nullopt);
    }

    void aGrantIsKeptAndARefusalAskedAgain_data()
    {
        QTest::addColumn<QStringList>("answers"); // the button tapped at each question, in turn
        // Rows may list fewer answers than downloads; each download past the answers expects no
        // question.
        QTest::addColumn<QList<bool>>("saved");   // whether each download saved

        const QString allow = QStringLiteral("alertButton1");
        const QString refuse = QStringLiteral("alertButton0");
        QTest::newRow("Allow, then no question") << QStringList{allow} << QList<bool>{true, true};
        QTest::newRow("Don't Allow, then the question again")
            << QStringList{refuse, allow} << QList<bool>{false, true};
        QTest::newRow("Don't Allow twice")
            << QStringList{refuse, refuse} << QList<bool>{false, false};
    }

    void aGrantIsKeptAndARefusalAskedAgain()
    {
        QFETCH(QStringList, answers);
        QFETCH(QList<bool>, saved);
        const ImagePairModel pair = writePair(QStringLiteral("question"), true, true);
        qsizetype expectedFiles = savedFiles().size();
        for (qsizetype download = 0; download < saved.size(); ++download) {
            appData().setShowImageSavedToPhotosAlert(false);
            open(pair);
            ConsoleCapture console;
            m_screen->tap(find("downloadButton"));
            // The screen closes at once, before anyone has answered.
            QTRY_VERIFY(!shown());
            // Taps the answer for this download; past the answers, waits and checks that no
            // question was shown.
            if (download < answers.size()) {
                const QString button = answers.at(download);
                QTRY_VERIFY(m_screen->find(button) != nullptr &&
                            m_screen->find(button)->isVisible());
                QTest::qWait(300);
                m_screen->tap(m_screen->find(button));
            } else {
                QTest::qWait(300);
                QVERIFY(!PhotoAccessPrompt::instance().isPresented());
            }
            const bool saves = saved.at(download);
            const QString outcome =
                saves ? QStringLiteral("Image saved successfully to Photos")
                      : QStringLiteral("Photos access was not granted. Unable to save image.");
            QTRY_COMPARE(console.lines(),
                         (QStringList{QStringLiteral("download tapped"), outcome}));
            // The expected count grows by one only for downloads that save.
            expectedFiles += saves ? 1 : 0;
            QTRY_COMPARE(savedFiles().size(), expectedFiles);
            QTRY_COMPARE(appData().showImageSavedToPhotosAlert(), saves);
        }
    }

    void downloadWithoutTheEnlargedFileKeepsTheScreenOpen()
    {
        qputenv("BRISVALE_PHOTO_ACCESS", "authorized");
        const ImagePairModel pair = writePair(QStringLiteral("gone"), true, true);
        open(pair);
        // Removes the enlarged file after loading, so only the download's own read fails.
        QVERIFY(QFile::remove(currentImageLocation(pair.upscaledImagePath)));
        ConsoleCapture console;
        m_screen->tap(find("downloadButton"));
        // Waits for the tap line, the not-found line for the enlarged file and the failure line,
        // in that order.
        QTRY_COMPARE(console.lines().size(), 3);
        QCOMPARE(console.lines(), (QStringList{QStringLiteral("download tapped"),
                                               notFound(QStringLiteral("gone_upscaled.png")),
                                               QStringLiteral("something went wrong")}));
        // Waits briefly, so a late close would show before the screen is checked as still open.
        QTest::qWait(100);
        QVERIFY(shown());
        QVERIFY(!appData().showImageSavedToPhotosAlert());
    }
};

QTEST_MAIN(TestResultView)
#include "tst_resultview.moc"
