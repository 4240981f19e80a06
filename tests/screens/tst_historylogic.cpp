/*
 * Tests the History tab's logic without a screen: how HistoryGrid::buildCell turns a stored pair
 * into a cell, how HistoryGrid::shareHeight and HistoryPageLayout split the page's height, how
 * HistoryTabState's rows follow each list that AppData publishes, when HistoryCellState builds its
 * cell, and what a tap does. The stored upscaled paths point into another container, so a picture
 * is found only when a file of the same name exists under Documents. The model tests publish a
 * list by storing pairs, calling reloadHistory and waiting for imagePairsChanged before they look
 * at the state.
 */
#include "AppData.h"
#include "Bundle.h"
#include "Documents.h"
#include "HistoryCellState.h"
#include "HistoryPageLayout.h"
#include "HistoryTabState.h"
#include "ImageCoding.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a pair whose original path and timestamp are fixed, so two pairs differ only by id and
// upscaled path, and a test can compare whole pairs.
ImagePairModel pairNamed(const QString &id, const QString &upscaledPath)
{
    // The "/x/" original path is never read by these tests; only the id and the upscaled path
    // matter.
    return ImagePairModel{id, QStringLiteral("/x/") + id + QStringLiteral("_original.jpg"),
                          upscaledPath, Timestamp{7.25e8}};
}

QString upscaledName(const QString &id)
{
    return id + QStringLiteral("_upscaled.png");
}

// A stored path from an earlier installation: another container, same file name.
QString storedPath(const QString &id)
{
    return QStringLiteral("/var/mobile/Containers/Data/Application/OLD/Documents/") +
           upscaledName(id);
}

// Writes JPEG bytes under a name ending in .png; the cell tests only need a file of that name to
// exist.
void writePicture(const QString &id)
{
    QFile file(Documents::filePath(upscaledName(id)));
    // QVERIFY inside a void helper only returns from the helper, so a failed open ends the test
    // through QTest's failure state, not by skipping the caller.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ImageCoding::jpegData(makeTestImage(60, 40), 1.0));
}

} // namespace

// Each test function runs in its own TemporaryDataHome, made in init and dropped in cleanup, so
// files and defaults written by one test are not left for the next.
class TestHistoryLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryDataHome> m_home;

private slots:
    void init() { m_home = std::make_unique<TemporaryDataHome>(); }
    void cleanup() { m_home.reset(); }

    // Rows list stored ids newest first, as the grid shows them. Only the last index gets a bottom
    // padding of 20, and only when that cell has a picture: in "before a missing last pair" index
    // 1 has its file but is not last, so it gets 0. A missing file prints its file name; an empty
    // path prints an empty name; an index outside the list gives no picture and prints nothing.
    void buildCell_data()
    {
        QTest::addColumn<QStringList>("stored"); // ids, newest first; "-" for an empty path
        QTest::addColumn<QStringList>("onDisk"); // ids whose enlarged file exists
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("hasPicture");
        QTest::addColumn<qreal>("bottomPadding");
        QTest::addColumn<QStringList>("console");

        const QStringList three = {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")};
        QTest::newRow("the only pair is the last")
            << QStringList{QStringLiteral("A")} << QStringList{QStringLiteral("A")} << 0 << true
            << 20.0 << QStringList();
        QTest::newRow("first of three") << three << three << 0 << true << 0.0 << QStringList();
        QTest::newRow("middle of three") << three << three << 1 << true << 0.0 << QStringList();
        QTest::newRow("last of three") << three << three << 2 << true << 20.0 << QStringList();
        QTest::newRow("missing file")
            << three << QStringList{QStringLiteral("C"), QStringLiteral("A")} << 1 << false << 0.0
            << QStringList{QStringLiteral("image not found for:  B_upscaled.png")};
        QTest::newRow("before a missing last pair, no extra room")
            << three << QStringList{QStringLiteral("C"), QStringLiteral("B")} << 1 << true << 0.0
            << QStringList();
        QTest::newRow("empty stored path")
            << QStringList{QStringLiteral("-")} << QStringList() << 0 << false << 0.0
            << QStringList{QStringLiteral("image not found for:  ")};
        QTest::newRow("index past the end") << three << three << 3 << false << 0.0 << QStringList();
        QTest::newRow("negative index") << three << three << -1 << false << 0.0 << QStringList();
    }

    void buildCell()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, onDisk);
        QFETCH(int, index);
        QFETCH(bool, hasPicture);
        QFETCH(qreal, bottomPadding);
        QFETCH(QStringList, console);
        QList<ImagePairModel> pairs;
        // "-" stands for a pair stored with an empty upscaled path; every other id gets a path in
        // the old container.
        for (const QString &id : stored)
            pairs.append(pairNamed(id, id == QLatin1String("-") ? QString() : storedPath(id)));
        for (const QString &id : onDisk)
            writePicture(id);

        // The capture starts only after the files are written, so it holds just what buildCell
        // prints.
        ConsoleCapture capture;
        const HistoryCell cell = HistoryGrid::buildCell(pairs, index);
        QCOMPARE(capture.lines(), console);
        QCOMPARE(cell.hasPicture, hasPicture);
        QCOMPARE(cell.bottomPadding, bottomPadding);
        // The location is rebuilt from the file name under the current Documents directory, not
        // copied from the stored path in the old container.
        if (hasPicture)
            QCOMPARE(cell.location, Documents::filePath(upscaledName(stored[index])));
    }

    // A directory with the upscaled file's name must count as missing, with the same console line
    // as a missing file.
    void aFolderOfThatNameIsNoPicture()
    {
        QVERIFY(QDir(Documents::directory()).mkdir(upscaledName(QStringLiteral("A"))));
        ConsoleCapture capture;
        const HistoryCell cell = HistoryGrid::buildCell(
            {pairNamed(QStringLiteral("A"), storedPath(QStringLiteral("A")))}, 0);
        QVERIFY(!cell.hasPicture);
        QCOMPARE(capture.lines(),
                 QStringList{QStringLiteral("image not found for:  A_upscaled.png")});
    }

    // Worked example for the third row: an even third of 798 is 266, below the empty state's 506,
    // so that piece keeps 506 and the other two share the remaining 292 as 146 each. When the
    // available height cannot cover the sum of the minimums (300 < 514, or a negative height),
    // every piece gets exactly its minimum.
    void shareHeight_data()
    {
        QTest::addColumn<qreal>("available");
        QTest::addColumn<QList<qreal>>("minimums");
        QTest::addColumn<QList<qreal>>("heights");

        QTest::newRow("spacer and grid halve the page")
            << 800.0 << QList<qreal>{8, 0} << QList<qreal>{400, 400};
        QTest::newRow("empty state fits in a third")
            << 900.0 << QList<qreal>{8, 200, 0} << QList<qreal>{300, 300, 300};
        QTest::newRow("empty state takes its minimum, the others share the rest")
            << 798.0 << QList<qreal>{8, 506, 0} << QList<qreal>{146, 506, 146};
        QTest::newRow("too little room keeps every minimum")
            << 300.0 << QList<qreal>{8, 506, 0} << QList<qreal>{8, 506, 0};
        QTest::newRow("no room at all") << -20.0 << QList<qreal>{8, 0} << QList<qreal>{8, 0};
    }

    void shareHeight()
    {
        QFETCH(qreal, available);
        QFETCH(QList<qreal>, minimums);
        QFETCH(QList<qreal>, heights);
        QCOMPARE(HistoryGrid::shareHeight(available, minimums), heights);
    }

    // Every piece follows a spacing of 8, which is taken off before the height is shared: with
    // pictures, 838 − 2×8 = 822 is split into 411 for the spacer and 411 for the grid; with the
    // empty state, 924 − 3×8 = 900 gives 300 each, and 822 − 24 = 798 gives 146, 506 and 146 as in
    // shareHeight. A hidden empty state gets a height of 0.
    void pageLayout_data()
    {
        QTest::addColumn<qreal>("available"); // below the title
        QTest::addColumn<bool>("showsEmptyState");
        QTest::addColumn<qreal>("emptyStateMinimum");
        QTest::addColumn<qreal>("spacerHeight");
        QTest::addColumn<qreal>("emptyStateHeight");
        QTest::addColumn<qreal>("gridHeight");

        // Each piece follows a spacing of 8.
        QTest::newRow("pictures: spacer and grid halve the page")
            << 838.0 << false << 506.0 << 411.0 << 0.0 << 411.0;
        QTest::newRow("empty state fits in a third")
            << 924.0 << true << 200.0 << 300.0 << 300.0 << 300.0;
        QTest::newRow("empty state takes its minimum")
            << 822.0 << true << 506.0 << 146.0 << 506.0 << 146.0;
    }

    void pageLayout()
    {
        QFETCH(qreal, available);
        QFETCH(bool, showsEmptyState);
        QFETCH(qreal, emptyStateMinimum);
        QFETCH(qreal, spacerHeight);
        QFETCH(qreal, emptyStateHeight);
        QFETCH(qreal, gridHeight);
        // The setters run before the spy is made, so the spy counts only the change from
        // setAvailableHeight, which must emit heightsChanged exactly once.
        HistoryPageLayout layout;
        layout.setSpacing(8);
        layout.setEmptyStateMinimumHeight(emptyStateMinimum);
        layout.setShowsEmptyState(showsEmptyState);
        QSignalSpy changed(&layout, &HistoryPageLayout::heightsChanged);
        layout.setAvailableHeight(available);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(layout.spacerHeight(), spacerHeight);
        QCOMPARE(layout.emptyStateHeight(), emptyStateHeight);
        QCOMPARE(layout.gridHeight(), gridHeight);
    }

    // Lists are oldest first, while rows are newest first. Rows are kept only when the new list
    // begins with the whole old list: then the newer pairs are inserted at row 0 and the kept rows
    // from there to the end get dataChanged. Any other change removes every old row and inserts
    // every new one. No case may reset the model.
    void rowsFollowEveryPublishOfTheHistory_data()
    {
        QTest::addColumn<QStringList>("before"); // ids, oldest first
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("removed");     // rows taken away from the top
        QTest::addColumn<int>("inserted");    // rows put in at the top
        QTest::addColumn<int>("rebuiltFrom"); // rows told to build again, to the end; -1 none

        const QStringList two = {QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("first list") << QStringList() << two << 0 << 2 << -1;
        QTest::newRow("unchanged list builds its cells again") << two << two << 0 << 0 << 0;
        QTest::newRow("newer pairs come in at the top, the rest stay")
            << two << (two + QStringList{QStringLiteral("C"), QStringLiteral("D")}) << 0 << 2 << 2;
        QTest::newRow("another list replaces every row")
            << two << QStringList{QStringLiteral("A"), QStringLiteral("X")} << 2 << 2 << -1;
        QTest::newRow("a shorter list replaces every row")
            << two << QStringList{QStringLiteral("A")} << 2 << 1 << -1;
        QTest::newRow("an emptied list leaves no row") << two << QStringList() << 2 << 0 << -1;
    }

    void rowsFollowEveryPublishOfTheHistory()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, rebuiltFrom);
        UserDefaults defaults(m_home->path() + QStringLiteral("/defaults.dat"));
        AppData appData(Bundle(), defaults, unreachableUpscaleEndpoint());
        // The stored "imagePairs" key is removed first, so each publish stores exactly `ids` and
        // not the previous list plus them.
        const auto publish = [&](const QStringList &ids) {
            defaults.remove(QStringLiteral("imagePairs"));
            for (const QString &id : ids)
                appData.imageUpscalerManager().storeImagePair(pairNamed(id, {}));
            QSignalSpy published(&appData, &AppData::imagePairsChanged);
            appData.reloadHistory();
            QVERIFY(published.wait());
        };
        HistoryTabState state;
        state.setViewModel(&appData);
        publish(before);
        QCOMPARE(state.rowCount(), before.size());

        // The spies are made after the first publish, so they record only what the second publish
        // does.
        QSignalSpy resets(&state, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&state, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&state, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&state, &QAbstractItemModel::dataChanged);
        publish(after);
        QCOMPARE(state.rowCount(), after.size());
        QCOMPARE(resets.size(), 0);
        // Each row signal must come once, covering rows 0 to count − 1 with the parent as its
        // first argument; a count of 0 means the signal must not come at all.
        const auto verifyRows = [](const QSignalSpy &spy, int count) {
            QCOMPARE(spy.size(), count > 0 ? 1 : 0);
            if (count > 0) {
                QCOMPARE(spy.first().at(1).toInt(), 0);
                QCOMPARE(spy.first().at(2).toInt(), count - 1);
            }
        };
        verifyRows(removals, removed);
        verifyRows(insertions, inserted);
        QCOMPARE(changes.size(), rebuiltFrom >= 0 ? 1 : 0);
        if (rebuiltFrom >= 0) {
            // The dataChanged range runs from rebuiltFrom to the last row and names only
            // Qt::DisplayRole.
            QCOMPARE(changes.first().at(0).value<QModelIndex>().row(), rebuiltFrom);
            QCOMPARE(changes.first().at(1).value<QModelIndex>().row(), after.size() - 1);
            QCOMPARE(changes.first().at(2).value<QList<int>>(), QList<int>{Qt::DisplayRole});
        }
        for (int row = 0; row < after.size(); ++row) {
            // Row r holds the pair at after[size − 1 − r]; for after = {A, B, C, D}, row 0 is D
            // and row 3 is A.
            QCOMPARE(state.data(state.index(row)).value<ImagePairModel>().id,
                     after[after.size() - 1 - row]);
            // Every row's cell is built again: a new row's when it is made, a kept one's when
            // its row is announced.
            QVERIFY(row < inserted || (rebuiltFrom >= 0 && row >= rebuiltFrom));
        }
    }

    // Shows that a cell builds its contents only while its page is shown, and that a hidden cell
    // keeps a picture's room instead.
    void cellIsBuiltOnlyWhileThePageIsShown_data()
    {
        QTest::addColumn<bool>("pageShown");

        QTest::newRow("page on screen") << true;
        QTest::newRow("hidden page") << false;
    }

    void cellIsBuiltOnlyWhileThePageIsShown()
    {
        QFETCH(bool, pageShown);
        UserDefaults defaults(m_home->path() + QStringLiteral("/defaults.dat"));
        AppData appData(Bundle(), defaults, unreachableUpscaleEndpoint());
        // A is stored first and so is the older pair; with rows newest first, index 1 is A and
        // also the last row.
        for (const QString &id : {QStringLiteral("A"), QStringLiteral("B")}) {
            appData.imageUpscalerManager().storeImagePair(pairNamed(id, storedPath(id)));
            writePicture(id);
        }
        HistoryTabState state;
        state.setViewModel(&appData);
        const auto publish = [&] {
            QSignalSpy published(&appData, &AppData::imagePairsChanged);
            appData.reloadHistory();
            QVERIFY(published.wait());
        };
        publish();
        HistoryCellState cell;
        cell.setTabState(&state);
        // Properties are set before classBegin and componentComplete, called by hand in the order
        // QML uses, so the cell sees its full setup when the component is completed.
        cell.setIndex(1);
        cell.setPageShown(pageShown);
        cell.classBegin();
        cell.componentComplete();
        // Not built, it holds a picture's room.
        QCOMPARE(cell.hasPicture(), true);
        QCOMPARE(cell.location(),
                 pageShown ? Documents::filePath(upscaledName(QStringLiteral("A"))) : QString());
        // The padding of 20 belongs to a built last cell; the hidden one reports 0 along with its
        // empty location.
        QCOMPARE(cell.bottomPadding(), pageShown ? 20.0 : 0.0);

        // After A's file is removed, the next publish rebuilds only the shown cell, which then
        // finds no picture and prints the line; the hidden cell keeps its placeholder and prints
        // nothing.
        QVERIFY(QFile::remove(Documents::filePath(upscaledName(QStringLiteral("A")))));
        ConsoleCapture capture;
        publish();
        QCOMPARE(cell.hasPicture(), !pageShown);
        QCOMPARE(capture.lines(),
                 pageShown ? QStringList{QStringLiteral("image not found for:  A_upscaled.png")}
                           : QStringList());
    }

    // A tap selects the pair and prints at once, while showResultView turns true only on a later
    // pass of the event loop.
    void tapSelectsPrintsThenOpensOnALaterTurn()
    {
        UserDefaults defaults(m_home->path() + QStringLiteral("/defaults.dat"));
        AppData appData(Bundle(), defaults, unreachableUpscaleEndpoint());
        const ImagePairModel older =
            pairNamed(QStringLiteral("A"), storedPath(QStringLiteral("A")));
        const ImagePairModel newer =
            pairNamed(QStringLiteral("B"), storedPath(QStringLiteral("B")));
        appData.imageUpscalerManager().storeImagePair(older);
        appData.imageUpscalerManager().storeImagePair(newer);
        HistoryTabState state;
        state.setViewModel(&appData);
        appData.reloadHistory();
        // QTRY_COMPARE waits because the rows arrive after reloadHistory, not during the call.
        QTRY_COMPARE(state.rowCount(), 2);

        ConsoleCapture capture;
        // Row 1 is the older pair, since rows are newest first.
        state.cellTapped(1);
        QCOMPARE(state.selectedImagePair(), std::optional<ImagePairModel>(older));
        QCOMPARE(capture.lines(),
                 QStringList{QStringLiteral("open image  ") + older.description()});
        QVERIFY(!state.showResultView());
        QTRY_VERIFY(state.showResultView());

        // A tap outside the list selects nothing and prints nothing.
        state.setShowResultView(false);
        // Index 2 is past the two rows: nothing is printed, the earlier selection stays, and the
        // 20 ms wait gives any late opening a chance to show itself.
        state.cellTapped(2);
        QCOMPARE(capture.lines().size(), 1);
        QTest::qWait(20);
        QVERIFY(!state.showResultView());
        QCOMPARE(state.selectedImagePair(), std::optional<ImagePairModel>(older));
    }
};

QTEST_MAIN(TestHistoryLogic)
#include "tst_historylogic.moc"
