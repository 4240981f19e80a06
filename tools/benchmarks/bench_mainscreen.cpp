// The main screen's two speed figures, taken in a real window on an X display (run it under
// xvfb-run):
//  - cold start: wall time from starting a new process of the app to its first swapped frame,
//    on a first launch (onboarding cover) and on a launch with a large history;
//  - scrolling a history of large results (tenfold enlargements, 10240 x 7680): frame intervals
//    on the way down and back up, cells shown without their picture yet, how long pictures take
//    to come, and the process's peak resident memory.
// The app is the real one (BrisvaleApp: launch sequence, Main.qml, ContentView); the
// measurements only watch it.

#include "AppDataSingleton.h"
#include "BrisvaleApp.h"
#include "ColdStart.h"
#include "Console.h"
#include "HistoryScroll.h"
#include "ImageCoding.h"
#include "LargeHistory.h"
#include "ObjectSearch.h"
#include "Report.h"
#include "ResidentMemory.h"
#include "SyntheticPhoto.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

const char launchOption[] = "--launch";

// A launched copy of the app: it tells its parent when its first frame has been swapped and when
// the window rests, stays `stayMs` longer and quits.
int launchOnce(int argc, char **argv, int stayMs)
{
    BrisvaleApp app(argc, argv);
    Console::setSink([](const QString &) {});
    if (!app.start())
        return 2;
    return ColdStart::runToFirstFrame(app.engine(), stayMs);
}

void reportScroll(const ScrollReport &report, double speed)
{
    const QList<double> &intervals = report.frameIntervalsMs;
    const auto longerThan = [&](double ms) {
        return std::count_if(intervals.begin(), intervals.end(), [ms](double i) { return i > ms; });
    };
    say(QStringLiteral("  down and back up at %1 points/s: %2 s, %3 frames swapped, both ends "
                       "reached: %4")
            .arg(number(speed, 0), number(report.seconds, 1))
            .arg(intervals.size() + 1)
            .arg(report.reachedBothEnds ? QStringLiteral("yes") : QStringLiteral("NO")));
    const QStringList interval = percentiles(intervals, {0.5, 0.9, 0.99, 1}, 1);
    say(QStringLiteral("  frame interval: median %1 ms, 90th %2 ms, 99th %3 ms, longest %4 ms; "
                       "over 33 ms: %5, over 50 ms: %6, over 100 ms: %7")
            .arg(interval[0], interval[1], interval[2], interval[3])
            .arg(longerThan(33.4))
            .arg(longerThan(50))
            .arg(longerThan(100)));
    const QStringList polish = percentiles(report.polishMs, {0.5, 0.99, 1}, 0);
    say(QStringLiteral("  GUI thread's polish per frame (layout, making and building cells): "
                       "median %1 ms, 99th %2 ms, longest %3 ms (%4 frames)")
            .arg(polish[0], polish[1], polish[2])
            .arg(report.polishMs.size()));
    const QStringList render = percentiles(report.renderMs, {0.5, 0.99, 1}, 0);
    say(QStringLiteral("  render thread per frame (synchronise, render, swap): median %1 ms, "
                       "99th %2 ms, longest %3 ms")
            .arg(render[0], render[1], render[2]));
    say(QStringLiteral("  frames with a cell on screen still without its picture: %1 of %2")
            .arg(report.framesWithBlankCells)
            .arg(report.frames));
    const QStringList wait = percentiles(report.pictureWaitsMs, {0.5, 0.9, 1}, 1);
    say(QStringLiteral("  picture wait after its cell was made: median %1 ms, 90th %2 ms, "
                       "longest %3 ms (%4 pictures)")
            .arg(wait[0], wait[1], wait[2])
            .arg(report.pictureWaitsMs.size()));
}

// What building one cell would cost if its picture were decoded at full size on the GUI thread.
void reportFullDecode(const QString &file)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    QList<double> times;
    qint64 pictureBytes = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<QImage> image = ImageCoding::decodeImage(bytes);
        times.append(double(clock.nsecsElapsed()) / 1e6);
        pictureBytes = image ? image->sizeInBytes() : 0;
    }
    say(QStringLiteral("  for comparison, one full-size decode of a result: median %1 ms, %2 MiB "
                       "of pixels")
            .arg(number(median(times), 0), number(double(pictureBytes) / 1048576, 0)));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], launchOption) == 0)
        return launchOnce(argc, argv, argc > 2 ? std::atoi(argv[2]) : 0);

    // The app's store and documents live in a data home of this run, set before the app opens
    // its store.
    QTemporaryDir historyHome;
    qputenv("XDG_DATA_HOME", historyHome.path().toLocal8Bit());
    BrisvaleApp app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption launchesOption(QStringLiteral("launches"),
                                            QStringLiteral("Launches timed per case."),
                                            QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption resultsOption(QStringLiteral("results"),
                                           QStringLiteral("Results in the history."),
                                           QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption speedOption(QStringLiteral("speed"),
                                         QStringLiteral("Scrolling speed in points per second."),
                                         QStringLiteral("points"), QStringLiteral("3000"));
    const QCommandLineOption baselineOption(
        QStringLiteral("baseline"),
        QStringLiteral(
            "Another build's bench_mainscreen, whose app is launched beside this one's."),
        QStringLiteral("program"));
    parser.addOptions({launchesOption, resultsOption, speedOption, baselineOption});
    parser.process(QCoreApplication::arguments());
    const int launches = parser.value(launchesOption).toInt();
    const int results = parser.value(resultsOption).toInt();
    const double speed = parser.value(speedOption).toDouble();
    const QString baseline = parser.value(baselineOption);

    const Console::Sink quiet = [](const QString &) {};
    Console::setSink(quiet);
    say(QStringLiteral("Making a history of %1 results of %2 x %3 ...")
            .arg(results)
            .arg(largeResultWidth)
            .arg(largeResultHeight));
    const LargeHistory history = makeLargeHistory(results);
    if (history.count != results) {
        say(QStringLiteral("could not write the history to %1").arg(historyHome.path()));
        return 2;
    }
    say(QStringLiteral("  %1 MiB on disk, made in %2 s")
            .arg(number(double(history.bytesOnDisk) / 1048576, 0),
                 number(history.secondsToMake, 1)));

    say(QStringLiteral("Cold start to the first frame, fresh HOME and XDG_CACHE_HOME each launch "
                       "(ratios to the plain window without WebEngine):"));
    const QString self = QCoreApplication::applicationFilePath();
    const QString plainWindow =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_plainwindow");
    const QString plainWindowWithWebEngine =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_plainwindow_webengine");
    const QString stored = historyHome.path();
    // Launches that keep Mesa's shader cache show how much of a cold start is compiling the
    // scene graph's shaders (the software renderer compiles each to machine code).
    QTemporaryDir shaderCache;
    const ColdStart::LaunchSetup storedCacheKept{
        .dataHome = stored, .cacheHome = {}, .shaderCache = shaderCache.path(), .idleMs = 0};
    ColdStart::launch(self, {QString::fromLatin1(launchOption)}, storedCacheKept);
    // The least a screen of the app draws, a picture and a line of text, needs the renderer's
    // pipelines for both: the floor of any screen of the app.
    QTemporaryDir pictureFolder;
    const QString picture = pictureFolder.filePath(QStringLiteral("picture.jpg"));
    makeSyntheticPhoto(390, 844).save(picture);
    QTemporaryDir pictureShaderCache;
    const ColdStart::LaunchSetup pictureCacheKept{
        .dataHome = {}, .cacheHome = {}, .shaderCache = pictureShaderCache.path(), .idleMs = 0};
    ColdStart::launch(plainWindow, {picture}, pictureCacheKept);
    QList<ColdStart::Case> cases = {
        {QStringLiteral("plain Qt Quick window, no WebEngine"),
         [&] { return ColdStart::launch(plainWindow, {}); }},
        {QStringLiteral("plain Qt Quick window, WebEngine linked and initialised"),
         [&] { return ColdStart::launch(plainWindowWithWebEngine, {}); }},
        {QStringLiteral("plain window with a picture and a line of text"),
         [&] { return ColdStart::launch(plainWindow, {picture}); }},
        {QStringLiteral("plain window with a picture and a line of text, Mesa's shader cache kept"),
         [&] { return ColdStart::launch(plainWindow, {picture}, pictureCacheKept); }},
        {QStringLiteral("app, main screen, %1 results stored").arg(results),
         [&] {
             return ColdStart::launch(
                 self, {QString::fromLatin1(launchOption)},
                 {.dataHome = stored, .cacheHome = {}, .shaderCache = {}, .idleMs = 0});
         }},
        {QStringLiteral("app, first launch, onboarding cover"),
         [&] { return ColdStart::launch(self, {QString::fromLatin1(launchOption)}); }},
        {QStringLiteral("app, main screen, Mesa's shader cache kept"), [&] {
             return ColdStart::launch(self, {QString::fromLatin1(launchOption)}, storedCacheKept);
         }}};
    // The same launches of another build, alternating with this one's: a before and after
    // taken in one run.
    if (!baseline.isEmpty()) {
        cases.append(
            {QStringLiteral("baseline app, main screen, %1 results stored").arg(results), [&] {
                 return ColdStart::launch(
                     baseline, {QString::fromLatin1(launchOption)},
                     {.dataHome = stored, .cacheHome = {}, .shaderCache = {}, .idleMs = 0});
             }});
        cases.append({QStringLiteral("baseline app, first launch, onboarding cover"), [&] {
                          return ColdStart::launch(baseline, {QString::fromLatin1(launchOption)});
                      }});
    }
    ColdStart::compare(cases, launches);
    say(QStringLiteral("At rest, 10 s from 2 s after the first frame:"));
    const auto atRest = [&](const QString &program) {
        return ColdStart::launch(
            program, {QString::fromLatin1(launchOption), QStringLiteral("13000")},
            {.dataHome = stored, .cacheHome = {}, .shaderCache = {}, .idleMs = 10'000});
    };
    QList<ColdStart::Case> resting = {
        {QStringLiteral("app, main screen at rest"), [&] { return atRest(self); }}};
    if (!baseline.isEmpty())
        resting.append({QStringLiteral("baseline app, main screen at rest"),
                        [&] { return atRest(baseline); }});
    ColdStart::compare(resting, 1);

    say(QStringLiteral("Scrolling the history:"));
    const bool peakReset = resetPeakResident();
    if (!app.start())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(app.engine().rootObjects().constFirst());
    AppData *appData = AppDataSingleton::existingInstance();
    appData->setTabSelection(1);
    // The storyboard's root view is an item of the window, not a QObject child of it.
    auto *grid = qobject_cast<QQuickItem *>(
        findNamedObject(window->contentItem(), QStringLiteral("historyGrid")));
    if (grid == nullptr || !waitForPicturesOnScreen(*grid, 30)) {
        say(QStringLiteral("the history's first pictures never showed"));
        return 1;
    }
    const double restingMiB = residentMiB();
    const ScrollReport report = scrollThroughHistory(*window, *grid, speed, 600);
    reportScroll(report, speed);
    say(QStringLiteral("  resident memory: %1 MiB with the first pictures shown, %2 MiB after; "
                       "peak since the window opened %3 MiB%4")
            .arg(number(restingMiB, 0), number(residentMiB(), 0), number(peakResidentMiB(), 0),
                 peakReset ? QString() : QStringLiteral(" (peak not reset: includes the making)")));
    reportFullDecode(history.sampleFile);
    return report.reachedBothEnds ? 0 : 1;
}
