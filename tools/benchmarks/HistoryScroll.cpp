/*
 * Drives a history grid through one pass down and back up, moved once per frame, and records what
 * each frame showed. `scrollThroughHistory` runs its own event loop. Each `afterAnimating` tick
 * inspects the visible pictures and then moves `contentY`. Each `frameSwapped` on the render
 * thread stamps its time under a mutex. A `RenderLoopTimes` captures the scene graph's timing log
 * for as long as it lives. Everything is gathered into a `ScrollReport` after the loop ends.
 * `pictures` walks the item tree and serves both the per-frame check and
 * `waitForPicturesOnScreen`, which polls every 20 ms.
 */
#include "HistoryScroll.h"

#include "HistoryPicture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

// A picture counts as showing only when its status equals this.
constexpr int readyStatus = HistoryPicture::Ready;

// The pictures of cells that are made and shown, and whether each lies (partly) on screen.
struct PictureOnScreen {
    HistoryPicture *picture;
    bool onScreen;
};

// Cells belong to the grid's delegate model, not to the grid, so they are found in the item
// tree rather than among the grid's children.
void collectPictures(QQuickItem &grid, QQuickItem *item, QList<PictureOnScreen> &found)
{
    for (QQuickItem *child : item->childItems()) {
        // A hidden item's whole subtree is skipped, pictures included.
        if (!child->isVisible())
            continue;
        if (auto *picture = qobject_cast<HistoryPicture *>(child)) {
            const QRectF frame = picture->mapRectToItem(&grid, picture->boundingRect());
            // On screen means the mapped frame overlaps 0..grid height. With a height of 800, a
            // cell spanning -50..150 counts, but one spanning 800..1000 does not.
            found.append({picture, frame.bottom() > 0 && frame.top() < grid.height()});
        } else {
            // The search stops at a picture, so pictures nested inside a picture are not found.
            collectPictures(grid, child, found);
        }
    }
}

QList<PictureOnScreen> pictures(QQuickItem &grid)
{
    QList<PictureOnScreen> found;
    collectPictures(grid, &grid, found);
    return found;
}

// The render loop's own account of each frame, read from its timing log while this lives:
// the GUI thread's polish and the render thread's whole frame, in whole milliseconds. Nothing
// else is logged meanwhile.
class RenderLoopTimes {
public:
    // The lists are static and cleared here, so each instance starts from empty lists.
    RenderLoopTimes()
    {
        s_polishMs.clear();
        s_renderMs.clear();
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
        m_previous = qInstallMessageHandler(&RenderLoopTimes::handle);
    }
    ~RenderLoopTimes()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    RenderLoopTimes(const RenderLoopTimes &) = delete;
    RenderLoopTimes &operator=(const RenderLoopTimes &) = delete;

    // Copies under the mutex because `handle` can still be called from the render thread.
    void takeInto(ScrollReport &report) const
    {
        QMutexLocker locker(&s_mutex);
        report.polishMs = s_polishMs;
        report.renderMs = s_renderMs;
    }

private:
    // Every message is tried against both patterns. For example, "frame rendered in 12ms" appends
    // 12 to the render list.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        static const QRegularExpression polish(QStringLiteral("Frame prepared, polish=(\\d+) ms"));
        static const QRegularExpression rendered(QStringLiteral("frame rendered in (\\d+)ms"));
        const QRegularExpressionMatch polished = polish.match(message);
        const QRegularExpressionMatch drawn = rendered.match(message);
        QMutexLocker locker(&s_mutex);
        if (polished.hasMatch())
            s_polishMs.append(polished.captured(1).toDouble());
        if (drawn.hasMatch())
            s_renderMs.append(drawn.captured(1).toDouble());
    }

    // These are static because a Qt message handler is a plain function with no object to reach.
    static inline QMutex s_mutex;
    static inline QList<double> s_polishMs;
    static inline QList<double> s_renderMs;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

ScrollReport scrollThroughHistory(QQuickWindow &window, QQuickItem &grid, double pointsPerSecond,
                                  int timeoutSeconds)
{
    ScrollReport report;
    QElapsedTimer clock;
    clock.start();
    // Guards `swaps`, which the render thread appends to and this thread reads at the end.
    QMutex renderMutex;
    QList<qint64> swaps;
    // Frames are swapped on the render thread; the time is taken there.
    const QMetaObject::Connection swapped = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            const qint64 now = clock.nsecsElapsed();
            QMutexLocker locker(&renderMutex);
            swaps.append(now);
        },
        Qt::DirectConnection);
    // Lives until the function returns, so the log is captured across the whole loop.
    const RenderLoopTimes renderLoopTimes;

    // Maps each picture to when it was first seen, or to -1 once its wait has been recorded. An
    // entry is dropped when its picture is destroyed, so a new item at the same address starts
    // afresh.
    QHash<HistoryPicture *, qint64> firstSeen;
    bool goingDown = true;
    qint64 lastTick = clock.nsecsElapsed();
    QEventLoop loop;
    // Once per frame on the GUI thread, before the scene is synchronised: look, then move.
    const QMetaObject::Connection ticking =
        QObject::connect(&window, &QQuickWindow::afterAnimating, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            bool blank = false;
            for (const PictureOnScreen &shown : pictures(grid)) {
                HistoryPicture *picture = shown.picture;
                if (!firstSeen.contains(picture)) {
                    firstSeen.insert(picture, now);
                    // The context is `loop`, which is destroyed before `firstSeen`, so this lambda
                    // can never run on a dead hash.
                    QObject::connect(picture, &QObject::destroyed, &loop,
                                     [&firstSeen, picture] { firstSeen.remove(picture); });
                }
                const bool ready = picture->status() == readyStatus;
                if (ready && firstSeen.value(picture) >= 0) {
                    report.pictureWaitsMs.append(double(now - firstSeen.value(picture)) / 1e6);
                    firstSeen.insert(picture, -1);
                }
                blank = blank || (shown.onScreen && !ready);
            }
            ++report.frames;
            report.framesWithBlankCells += blank ? 1 : 0;

            // The step follows the real time since the last tick, so the speed holds whatever the
            // frame rate. At 2000 points per second with 16.7 ms between ticks, the step is about
            // 33.4 points.
            const double step = pointsPerSecond * double(now - lastTick) / 1e9;
            lastTick = now;
            const qreal top = grid.property("originY").toReal();
            // This is the largest `contentY`. With originY 0, contentHeight 5000, bottomMargin 20
            // and height 800, it is 4220.
            const qreal end = top + grid.property("contentHeight").toReal() +
                              grid.property("bottomMargin").toReal() - grid.height();
            qreal y = grid.property("contentY").toReal() + (goingDown ? step : -step);
            // Clamps and turns back at the bottom. At the top it clamps, records that both ends
            // were reached and quits, and `contentY` is still set below.
            if (goingDown && y >= end) {
                y = end;
                goingDown = false;
            } else if (!goingDown && y <= top) {
                y = top;
                report.reachedBothEnds = true;
                loop.quit();
            }
            grid.setProperty("contentY", y);
            // Asks for another frame so that `afterAnimating` keeps firing even when nothing else
            // changes.
            window.update();
        });
    // On timeout the loop quits and `reachedBothEnds` stays false.
    QTimer::singleShot(timeoutSeconds * 1000, &loop, &QEventLoop::quit);
    // Requests the first frame, which starts the ticks.
    window.update();
    loop.exec();
    QObject::disconnect(ticking);
    QObject::disconnect(swapped);
    renderLoopTimes.takeInto(report);

    report.seconds = double(clock.nsecsElapsed()) / 1e9;
    QMutexLocker locker(&renderMutex);
    // Consecutive swaps give the intervals, so n swaps yield n − 1 values.
    for (qsizetype i = 1; i < swaps.size(); ++i)
        report.frameIntervalsMs.append(double(swaps[i] - swaps[i - 1]) / 1e6);
    return report;
}

// An empty grid never counts as ready, and off-screen pictures are ignored. Each 20 ms wait spins
// a local event loop, so loading and layout proceed meanwhile.
bool waitForPicturesOnScreen(QQuickItem &grid, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        const QList<PictureOnScreen> found = pictures(grid);
        const bool allShown =
            !found.isEmpty() && std::all_of(found.begin(), found.end(), [](const auto &shown) {
                return !shown.onScreen || shown.picture->status() == readyStatus;
            });
        if (allShown)
            return true;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}
