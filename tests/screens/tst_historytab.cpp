/*
 * Runs the History tab's QML scene and checks what it shows: the empty state and its button,
 * pictures listed newest first with their sizes and colours, rounded corners, cells hidden for
 * missing files, a tap opening the result cover, and reuse of decoded pictures. AppData is a
 * process-wide singleton, so each test begins with storeHistory, which clears the stored pairs and
 * the Documents files, stores fresh pairs and reloads, and only then calls open to build the
 * scene. Each stored result is a flat colour, so a pixel grabbed from the window shows which file
 * a cell draws.
 */
#include "AppDataSingleton.h"
#include "Console.h"
#include "Documents.h"
#include "Haptics.h"
#include "HistoryPicture.h"
#include "HistoryTabState.h"
#include "ImageCoding.h"
#include "ResultViewState.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// The scene's QML types come from statically linked plugins, which must be imported so their
// modules can be found.
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

namespace {

const QString scene = QStringLiteral("HistoryTabScene");

// Each stored result is one flat colour, so the screen shows which one a cell draws.
const QList<QColor> colours = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(40, 70, 220),
                               QColor(230, 200, 30), QColor(170, 40, 190)};

QString upscaledName(int number)
{
    return QStringLiteral("%1_upscaled.png").arg(number);
}

// A cell's height is the row spacing (except for the first cell), two paddings and the picture's
// height, plus 20 for the last index: for five pairs index 0 is 232 high and index 4 is 8 + 232 +
// 20 = 260.
constexpr qreal cellPadding = 16;
constexpr qreal pictureHeight = 200;
constexpr qreal rowSpacing = 8;

} // namespace

class TestHistoryTab : public QObject {
    Q_OBJECT

    // AppData lives as long as the process, as in the app; its data home with it.
    TemporaryDataHome m_home;
    // The scene is rebuilt by each test's open and dropped in cleanup, while m_home and AppData
    // stay for the whole run.
    std::unique_ptr<ScreenFixture> m_screen;

    // Returns the one AppData instance from the singleton's create function; the two null
    // arguments are the engines the function is given.
    AppData &appData() { return *AppDataSingleton::create(nullptr, nullptr); }
    QQuickItem *find(const QString &name) const { return m_screen->find(name); }
    QQuickItem *grid() const { return find(QStringLiteral("historyGrid")); }
    QQuickItem *cell(int index) const { return find(QStringLiteral("historyCell%1").arg(index)); }
    HistoryPicture *picture(int index) const
    {
        return qobject_cast<HistoryPicture *>(find(QStringLiteral("historyPicture%1").arg(index)));
    }

    // Stores results 0 .. count - 1, oldest first, with the files of `onDisk` only, and makes
    // AppData's list current before the page is made.
    void storeHistory(int count, const QList<int> &onDisk)
    {
        // The stored pairs and every file in Documents are cleared first, since the AppData
        // singleton and its data home carry over between tests.
        UserDefaults::standard().remove(UserDefaultsKeys::imagePairs);
        QDir documents(Documents::directory());
        for (const QString &name : documents.entryList(QDir::Files))
            documents.remove(name);
        for (int number = 0; number < count; ++number) {
            // The stored path points into another directory, so the screen must find each file by
            // its name under Documents.
            const QString path = QStringLiteral("/old/Documents/") + upscaledName(number);
            appData().imageUpscalerManager().storeImagePair(ImagePairModel{
                QStringLiteral("ID-%1").arg(number), QString(), path, Timestamp{7.0e8 + number}});
            if (!onDisk.contains(number))
                continue;
            QImage image(640, 480, QImage::Format_RGB32);
            image.fill(colours[number % colours.size()]);
            QFile file(Documents::filePath(upscaledName(number)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ImageCoding::jpegData(image, 1.0));
        }
        appData().reloadHistory();
        // reloadHistory publishes later, so the wait keeps the page from being built before
        // AppData's list is current.
        QTRY_COMPARE(appData().imagePairs().size(), count);
    }

    void open()
    {
        m_screen = std::make_unique<ScreenFixture>(scene);
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
    }

    // Brings cell `index` into view and waits for its picture; null when none comes.
    HistoryPicture *shownPicture(int index)
    {
        // Mode 4 (ListView.Contain) scrolls only as far as needed to bring the cell fully into
        // view, so it is created and its picture starts loading.
        QMetaObject::invokeMethod(grid(), "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, 4 /* ListView.Contain */));
        const bool ready = QTest::qWaitFor([&] {
            return picture(index) != nullptr && picture(index)->status() == HistoryPicture::Ready;
        });
        // Waiting for the polish lets the layout settle, so positions and grabbed pixels read
        // after this call match what is drawn.
        QQuickTest::qWaitForPolish(&m_screen->window());
        return ready ? picture(index) : nullptr;
    }

    QColor colourOnScreen(const QQuickItem *item)
    {
        // The short wait lets the scene draw the latest frame before the window is grabbed.
        QTest::qWait(50);
        return m_screen->grab().pixelColor(ScreenFixture::centreOf(item).toPoint());
    }

    static bool isNear(const QColor &a, const QColor &b)
    {
        // A tolerance of 12 per channel allows for JPEG loss on a flat colour while still telling
        // the five colours apart.
        return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
               qAbs(a.blue() - b.blue()) < 12;
    }

private slots:
    // Every test begins on tab 1, so the empty-state button's switch to tab 0 can be seen.
    void init() { appData().setTabSelection(1); }
    void cleanup() { m_screen.reset(); }

    void emptyHistoryInvitesAFirstUpscale()
    {
        storeHistory(0, {});
        open();
        QCOMPARE(find(QStringLiteral("historyTitle"))->property("text").toString(),
                 QStringLiteral("My Upscaled Images"));
        QVERIFY(find(QStringLiteral("emptyHistoryView"))->isVisible());
        QCOMPARE(grid()->property("count").toInt(), 0);

        HapticsRecorder haptics;
        m_screen->tap(find(QStringLiteral("upscaleFirstImageButton")));
        QCOMPARE(haptics.calls(), QStringList{QStringLiteral("selectionChanged")});
        QCOMPARE(appData().tabSelection(), 0);
    }

    void picturesNewestFirstWithTheirRoom_data()
    {
        QTest::addColumn<int>("count");

        QTest::newRow("one pair") << 1;
        QTest::newRow("several pairs") << 5;
    }

    // Index i shows result count − 1 − i, so index 0 is the newest.
    void picturesNewestFirstWithTheirRoom()
    {
        QFETCH(int, count);
        storeHistory(count, {0, 1, 2, 3, 4});
        open();
        QVERIFY(!find(QStringLiteral("emptyHistoryView"))->isVisible());
        QTRY_COMPARE(grid()->property("count").toInt(), count);
        for (int index = 0; index < count; ++index) {
            const int number = count - 1 - index;
            HistoryPicture *shown = shownPicture(index);
            QVERIFY(shown != nullptr);
            const QRectF frame = shown->mapRectToItem(grid(), shown->boundingRect());
            QCOMPARE(frame.x(), cellPadding);
            QCOMPARE(frame.width(), grid()->width() - 2 * cellPadding);
            QCOMPARE(frame.height(), pictureHeight);
            QCOMPARE(shown->location(), Documents::filePath(upscaledName(number)));
            QVERIFY2(isNear(colourOnScreen(shown), colours[number]),
                     qPrintable(colourOnScreen(shown).name()));
            const bool last = index == count - 1;
            QCOMPARE(cell(index)->height(), (index > 0 ? rowSpacing : 0) + 2 * cellPadding +
                                                pictureHeight + (last ? 20 : 0));
        }
        if (count == 1)
            return;
        // Scrolled to the end, the last picture stands 16 + 20 above the grid's bottom.
        QMetaObject::invokeMethod(grid(), "positionViewAtEnd");
        QTest::qWait(50);
        QQuickItem *lastPicture = picture(count - 1);
        const QRectF frame = lastPicture->mapRectToItem(grid(), lastPicture->boundingRect());
        QCOMPARE(grid()->height() - frame.bottom(), cellPadding + 20);
    }

    void cornersAreRounded()
    {
        storeHistory(1, {0});
        open();
        QQuickItem *shown = shownPicture(0);
        QVERIFY(shown != nullptr);
        QTest::qWait(50);
        const QImage screen = m_screen->grab();
        const QPointF corner = shown->mapToScene(QPointF(1, 1));
        QVERIFY(!isNear(screen.pixelColor(corner.toPoint()), colours[0]));
        const QPointF inside = shown->mapToScene(QPointF(20, 20));
        QVERIFY(isNear(screen.pixelColor(inside.toPoint()), colours[0]));
    }

    // With three results shown newest first, result 1 sits at index 1 and result 0 at index 2.
    void missingFileLeavesNoCell_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("missingIndex");

        QTest::newRow("in the middle") << 1 << 1;
        QTest::newRow("the oldest, shown last") << 0 << 2;
    }

    void missingFileLeavesNoCell()
    {
        QFETCH(int, missing);
        QFETCH(int, missingIndex);
        QList<int> onDisk = {0, 1, 2};
        onDisk.removeAll(missing);
        storeHistory(3, onDisk);
        ConsoleCapture console;
        open();
        // The cell must still exist; it is collapsed, not taken out of the list.
        QTRY_VERIFY(cell(missingIndex) != nullptr);
        const QString line = QStringLiteral("image not found for:  ") + upscaledName(missing);
        QTRY_VERIFY(console.lines().contains(line));
        // The missing file's line is the only thing printed; no other cell prints anything.
        for (const QString &printed : console.lines())
            QCOMPARE(printed, line);
        // A cell without a picture takes no room and is hidden.
        QCOMPARE(cell(missingIndex)->height(), 0.0);
        QVERIFY(!cell(missingIndex)->isVisible());
        for (int index = 0; index < 3; ++index) {
            if (index == missingIndex)
                continue;
            QVERIFY(shownPicture(index) != nullptr);
            // Only the last index gets the extra room, so none does when that one is missing.
            QCOMPARE(cell(index)->height(), (index > 0 ? rowSpacing : 0) + 2 * cellPadding +
                                                pictureHeight + (index == 2 ? 20 : 0));
        }
    }

    void tapOpensTheResultCoverForThatPair()
    {
        storeHistory(3, {0, 1, 2});
        open();
        QQuickItem *shown = shownPicture(1);
        QVERIFY(shown != nullptr);
        const ImagePairModel tapped = appData().imagePairs().at(1);
        auto *historyState =
            qobject_cast<HistoryTabState *>(m_screen->findObject(QStringLiteral("historyState")));
        QVERIFY(historyState != nullptr);
        QStringList lines;
        bool openWhilePrinting = false;
        // The sink records whether the result view was already open when the first line was
        // printed, which shows the print comes before the cover is asked for.
        const Console::Sink previous = Console::setSink([&](const QString &line) {
            if (lines.isEmpty())
                openWhilePrinting = historyState->showResultView();
            lines.append(line);
        });
        m_screen->tap(shown);
        // The previous sink is put back right after the tap, so later tests print through it
        // again.
        Console::setSink(previous);
        // The line comes first; the cover is asked for on a later turn, with the pair in place.
        QCOMPARE(lines.value(0), QStringLiteral("open image  ") + tapped.description());
        QVERIFY(!openWhilePrinting);
        QObject *cover = m_screen->findObject(QStringLiteral("resultCover"));
        QTRY_VERIFY(cover->property("isShown").toBool());
        // The result state exists only once the cover is shown, so it is looked up after the cover
        // opens.
        QTRY_VERIFY(m_screen->findObject(QStringLiteral("resultState")) != nullptr);
        auto *resultState =
            qobject_cast<ResultViewState *>(m_screen->findObject(QStringLiteral("resultState")));
        QVERIFY(resultState != nullptr);
        QCOMPARE(resultState->imagePair().value<ImagePairModel>(), tapped);
        QTRY_VERIFY(!resultState->isLoading());
    }

    void aFileGoneIsNoticedAtTheNextReload()
    {
        storeHistory(2, {0, 1});
        open();
        QVERIFY(shownPicture(1) != nullptr);
        // Result 0 is the oldest and sits at index 1.
        QVERIFY(QFile::remove(Documents::filePath(upscaledName(0))));
        ConsoleCapture console;
        appData().reloadHistory();
        // The page notices the missing file on AppData's next reload; cell 1 then collapses to
        // zero height.
        QTRY_COMPARE(cell(1)->height(), 0.0);
        QCOMPARE(console.lines(),
                 QStringList{QStringLiteral("image not found for:  ") + upscaledName(0)});
        // The first cell is now the last one shown, but only the last index gets the extra room.
        QCOMPARE(cell(0)->height(), 2 * cellPadding + pictureHeight);
    }

    void aPictureShownLastComesBackWithoutADecode()
    {
        storeHistory(1, {0});
        open();
        QVERIFY(shownPicture(0) != nullptr);
        // The page is dropped first, so the new page must build its picture again rather than keep
        // a live one.
        m_screen.reset();
        // The same length and time, but no picture: only a new decode would notice.
        const QString path = Documents::filePath(upscaledName(0));
        const qint64 length = QFileInfo(path).size();
        const QDateTime written = QFileInfo(path).lastModified();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 'x' bytes of the same length cannot decode, so a correct colour on screen can only come
        // from a picture kept from the first page.
        file.write(QByteArray(length, 'x'));
        QVERIFY(file.flush());
        // The modification time is set back to what it was before the write.
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();

        open();
        QQuickItem *shown = shownPicture(0);
        QVERIFY(shown != nullptr);
        QVERIFY(isNear(colourOnScreen(shown), colours[0]));
    }

    void aReplacedFileIsDecodedAgain()
    {
        storeHistory(1, {0});
        open();
        QVERIFY(shownPicture(0) != nullptr);
        m_screen.reset();
        const QString path = Documents::filePath(upscaledName(0));
        const QDateTime written = QFileInfo(path).lastModified();
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(colours[1]);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ImageCoding::jpegData(image, 1.0));
        QVERIFY(file.flush());
        // A modification time a minute later, with a new colour, must lead to a new decode, so the
        // screen shows colours[1].
        QVERIFY(file.setFileTime(written.addSecs(60), QFileDevice::FileModificationTime));
        file.close();

        open();
        QQuickItem *shown = shownPicture(0);
        QVERIFY(shown != nullptr);
        QVERIFY(isNear(colourOnScreen(shown), colours[1]));
    }

    void keepsItsPlaceWhenShownAgain()
    {
        storeHistory(5, {0, 1, 2, 3, 4});
        open();
        QTRY_COMPARE(grid()->property("count").toInt(), 5);
        QVERIFY(shownPicture(3) != nullptr);
        const qreal place = grid()->property("contentY").toReal();
        // A scroll position above zero shows that bringing index 3 into view moved the list, so a
        // reset to the top would be caught.
        QVERIFY(place > 0);
        QQuickItem *tab = find(QStringLiteral("historyTab"));
        tab->setVisible(false);
        tab->setVisible(true);
        // After hiding and showing the tab, the list keeps its scroll position and the picture at
        // index 3 is ready again.
        QTest::qWait(100);
        QCOMPARE(grid()->property("contentY").toReal(), place);
        QTRY_COMPARE(picture(3)->status(), HistoryPicture::Ready);
    }

    void reloadsEachTimeItIsShown()
    {
        storeHistory(1, {0});
        open();
        QTRY_COMPARE(grid()->property("count").toInt(), 1);
        QQuickItem *tab = find(QStringLiteral("historyTab"));
        tab->setVisible(false);
        // A pair stored while the tab is hidden must not appear until the tab is shown again.
        appData().imageUpscalerManager().storeImagePair(
            ImagePairModel{QStringLiteral("ID-NEW"), QString(), upscaledName(9), Timestamp{8e8}});
        QTest::qWait(50);
        QCOMPARE(grid()->property("count").toInt(), 1);
        tab->setVisible(true);
        QTRY_COMPARE(grid()->property("count").toInt(), 2);
        // Its timestamp of 8e8 is later than every stored one, so the new pair comes first.
        QCOMPARE(appData().imagePairs().first().id, QStringLiteral("ID-NEW"));
    }
};

QTEST_MAIN(TestHistoryTab)
#include "tst_historytab.moc"
