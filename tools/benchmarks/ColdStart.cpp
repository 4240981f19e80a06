/*
 * Measures how fast and how heavily a program starts. The launched program reports on stdout:
 * sayFirstFrame prints a first-frame line with its peak resident memory. reportFirstFrame and
 * runToPagePainted hook a window's frame swaps to print that line, and reportFirstFrame also
 * prints a settled line once swaps stop for quietMs. launch runs a program in throwaway home
 * directories and reads those lines; it adds figures for the whole process tree, read from /proc,
 * plus optional idle CPU use and GUI-thread wake-ups. compare runs each case over several rounds
 * and prints medians as ratios to the first case.
 */
#include "ColdStart.h"

#include "Report.h"
#include "ResidentMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// These markers are shared by the child that prints and the parent that reads; the parent splits
// on spaces and expects "first-frame MiB" as two words and "settled quiet-ms MiB" as three.
const QByteArray firstFrameLine = "first-frame";
const QByteArray settledLine = "settled";
// A window that swaps no frame for this long has drawn everything it had to draw.
constexpr int quietMs = 1000;

// The fields of /proc/PID/stat after the command's name.
QList<QByteArray> statFields(qint64 pid)
{
    // Splits after the last ')', because the command name may itself hold spaces or parentheses;
    // the +2 skips ") ", so index 0 is the state and index 1 the parent's pid.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// User and system CPU seconds of a process so far, with those of its children that have ended.
double processCpuSeconds(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    // An unreadable stat file, e.g. from a process that has just exited, gives no fields and
    // counts as 0 seconds.
    if (fields.size() < 15)
        return 0;
    qint64 ticks = 0;
    // Indices 11 to 14 are utime, stime, cutime and cstime, counted in clock ticks.
    for (int field = 11; field <= 14; ++field)
        ticks += fields[field].toLongLong();
    // Converts ticks to seconds, e.g. 250 ticks at 100 ticks per second gives 2.5 s.
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// `pid` and every process descending from it.
QList<qint64> processTree(qint64 pid)
{
    // Rescans all of /proc until a scan adds nobody, so a grandchild listed before its parent was
    // found is caught on the next pass; processes that vanish mid-scan give no fields and are
    // skipped.
    QList<qint64> family{pid};
    bool grew = true;
    while (grew) {
        grew = false;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &entry : entries) {
            bool isPid = false;
            const qint64 child = entry.toLongLong(&isPid);
            if (!isPid || family.contains(child))
                continue;
            const QList<QByteArray> fields = statFields(child);
            if (fields.size() < 2 || !family.contains(fields[1].toLongLong()))
                continue;
            family.append(child);
            grew = true;
        }
    }
    return family;
}

// A field of /proc/PID/status (or of a thread's status), as a number.
double statusField(const QString &statusFile, const QByteArray &key)
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Matches the "Key:" prefix and takes the first word after it, e.g. "VmHWM:   123456 kB"
        // gives 123456; a missing key or file gives 0.
        if (line.startsWith(QByteArray(key + ':')))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

// What a person pays for the app: every process of its tree (Qt WebEngine's helpers too).
struct TreeUse {
    // The sum of each member's own peak, which may add peaks that never happened at the same time.
    double peakMiB = 0;
    double cpuSeconds = 0;
    int webEngineProcesses = 0;
};

TreeUse treeUse(qint64 pid)
{
    TreeUse use;
    for (const qint64 member : processTree(pid)) {
        // VmHWM is in kB, so dividing by 1024 gives MiB.
        use.peakMiB += statusField(QStringLiteral("/proc/%1/status").arg(member), "VmHWM") / 1024;
        use.cpuSeconds += processCpuSeconds(member);
        QFile command(QStringLiteral("/proc/%1/comm").arg(member));
        // Counts the tree's helper processes whose command name starts with QtWebEngine.
        if (command.open(QIODevice::ReadOnly) && command.readAll().startsWith("QtWebEngine"))
            ++use.webEngineProcesses;
    }
    return use;
}

// Times the main (GUI) thread of `pid` has been switched out so far: each is a wake-up after it.
double guiThreadSwitches(qint64 pid)
{
    // The task whose id equals the pid is the main thread.
    const QString status = QStringLiteral("/proc/%1/task/%1/status").arg(pid);
    return statusField(status, "voluntary_ctxt_switches") +
           statusField(status, "nonvoluntary_ctxt_switches");
}

} // namespace

void ColdStart::sayFirstFrame()
{
    // Flushed at once, because stdout is a pipe to the parent and would otherwise sit in a buffer.
    std::printf("%s %.1f\n", firstFrameLine.constData(), peakResidentMiB());
    std::fflush(stdout);
}

void ColdStart::reportFirstFrame(QQuickWindow &window, int stayMs)
{
    // The render thread stamps each swap; the GUI thread looks at the stamps now and then.
    struct Swaps {
        // Shared by the swap handler and the watch timer; the shared pointer keeps it alive for as
        // long as either lambda exists. -1 means no swap yet.
        QElapsedTimer clock;
        std::atomic<qint64> lastNs{-1};
    };
    const auto swaps = std::make_shared<Swaps>();
    swaps->clock.start();
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [swaps] {
            // exchange returns the previous stamp, so only the first swap sees -1, and
            // sayFirstFrame runs exactly once, on the thread that emitted the swap.
            if (swaps->lastNs.exchange(swaps->clock.nsecsElapsed()) < 0)
                sayFirstFrame();
        },
        Qt::DirectConnection);
    // Parented to the window so it is deleted with it; it checks the stamps every 50 ms.
    auto *watch = new QTimer(&window);
    QObject::connect(watch, &QTimer::timeout, &window, [swaps, watch, stayMs] {
        const qint64 last = swaps->lastNs.load();
        const qint64 now = swaps->clock.nsecsElapsed();
        // Waits for at least one swap and a full quietMs without one, e.g. last swap at 900 ms and
        // check at 1950 ms gives 1050 ≥ 1000, so the settled line reports 1050.0.
        if (last < 0 || now - last < qint64(quietMs) * 1'000'000)
            return;
        watch->stop();
        std::printf("%s %.1f %.1f\n", settledLine.constData(), double(now - last) / 1e6,
                    peakResidentMiB());
        std::fflush(stdout);
        // Stays up for stayMs more, so the parent can measure idle use, then exits with 0.
        QTimer::singleShot(stayMs, [] { QCoreApplication::exit(0); });
    });
    watch->start(50);
    // Exits with code 3 if nothing settles within 30 s plus stayMs.
    QTimer::singleShot(30'000 + stayMs, [] { QCoreApplication::exit(3); });
}

ColdStart::Idle ColdStart::measureIdle(qint64 pid, int ms)
{
    // Samples tree CPU and GUI-thread switches, sleeps, samples again and divides by the span,
    // e.g. 0.05 s of CPU over 2000 ms gives 0.025 cores and 120 switches give 60 wake-ups a
    // second; the tree is rescanned each time.
    const double before = treeUse(pid).cpuSeconds;
    const double switchesBefore = guiThreadSwitches(pid);
    QThread::msleep(static_cast<unsigned long>(ms));
    const double seconds = ms / 1000.0;
    return {(treeUse(pid).cpuSeconds - before) / seconds,
            (guiThreadSwitches(pid) - switchesBefore) / seconds};
}

std::optional<ColdStart::Launch>
ColdStart::launch(const QString &program, const QStringList &arguments, const LaunchSetup &setup)
{
    const QString &dataHome = setup.dataHome;
    const int idleMs = setup.idleMs;
    // Removed when launch returns; HOME and the config directory are always fresh, while the cache
    // and data directories are fresh unless the setup names them.
    QTemporaryDir home;
    QTemporaryDir freshData;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                       setup.cacheHome.isEmpty() ? home.filePath(QStringLiteral(".cache"))
                                                 : setup.cacheHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       dataHome.isEmpty() ? freshData.path() : dataHome);
    if (!setup.shaderCache.isEmpty())
        environment.insert(QStringLiteral("MESA_SHADER_CACHE_DIR"), setup.shaderCache);
    // Chromium will not start its sandbox as root; without this the onboarding page never
    // draws, and neither does the window under it.
    if (geteuid() == 0)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // stderr is discarded and only stdout is read, line by line.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    // Started before the process is started, so the times include process creation.
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    std::optional<Launch> result;
    bool settled = false;
    // An idle figure is taken from two seconds after the first frame, settled or not: a window
    // that never rests is then measured while it keeps drawing.
    const auto idleStretchDue = [&] {
        return idleMs > 0 && result &&
               double(clock.nsecsElapsed()) / 1e6 - result->milliseconds >= 2000;
    };
    // Ends on the settled line, when the idle stretch is due, after 30 s, or when the process
    // exits.
    while (!settled && !idleStretchDue() && clock.elapsed() < 30'000 &&
           process.state() != QProcess::NotRunning) {
        // Uses lines already buffered first, and otherwise waits up to 100 ms for more.
        if (process.canReadLine() || process.waitForReadyRead(100)) {
            while (!settled && process.canReadLine()) {
                // Times are taken when the parent reads a line, not when the child printed it.
                const double now = double(clock.nsecsElapsed()) / 1e6;
                const QList<QByteArray> words = process.readLine().trimmed().split(' ');
                if (words.size() == 2 && words[0] == firstFrameLine) {
                    // Records the read time and the child's own peak, then the tree's figures at
                    // that same moment.
                    result = Launch{now, words[1].toDouble()};
                    const TreeUse tree = treeUse(process.processId());
                    result->treePeakMiB = tree.peakMiB;
                    result->treeCpuSeconds = tree.cpuSeconds;
                } else if (result && words.size() == 3 && words[0] == settledLine) {
                    result->settledMilliseconds = now - words[1].toDouble();
                    result->settledPeakMiB = words[2].toDouble();
                    result->settledTreePeakMiB = treeUse(process.processId()).peakMiB;
                    settled = true;
                }
            }
        }
    }
    if (result && idleMs > 0) {
        // Sleeps out what remains of 2 s after the first frame, e.g. first frame at 1200 ms and
        // now 2500 ms gives 700 ms; if 2 s have already passed, it sleeps 0.
        QThread::msleep(static_cast<unsigned long>(
            std::max(0.0, 2000 - (double(clock.nsecsElapsed()) / 1e6 - result->milliseconds))));
        const Idle idle = measureIdle(process.processId(), idleMs);
        result->idleCores = idle.cores;
        result->idleWakeupsPerSecond = idle.wakeupsPerSecond;
    }
    if (result)
        result->webEngineProcesses = treeUse(process.processId()).webEngineProcesses;
    // The child normally exits by itself after its stay; if it has not exited within 10 s plus the
    // idle span it is killed, and the second wait collects it.
    if (!process.waitForFinished(10'000 + idleMs))
        process.kill();
    process.waitForFinished();
    return result;
}

// Runs the cases round-robin, so slow drift in the machine hits all cases alike; returns each
// case's first-frame median, or 0 for a case that never drew a frame.
QList<double> ColdStart::compare(const QList<Case> &cases, int rounds)
{
    QList<double> firstFrames;
    QList<QList<Launch>> launches(cases.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype index = 0; index < cases.size(); ++index) {
            if (const std::optional<Launch> one = cases[index].launch())
                launches[index].append(*one);
        }
    }
    // Medians of one measure over a case's launches: time with its range, the tree's peak and,
    // at the first frame, the tree's CPU time.
    struct Medians {
        double time = 0;
        double fastest = 0;
        double slowest = 0;
        double peak = 0;
        double cpu = 0;
    };
    const auto medians = [](const QList<double> &times, const QList<double> &peaks,
                            const QList<double> &cpu) {
        return Medians{median(times), percentile(times, 0), percentile(times, 1), median(peaks),
                       median(cpu)};
    };
    // Ratios are against the base, e.g. 450 ms against 300 ms shows 1.50x; the CPU part appears
    // only when both values are positive.
    const auto figures = [](const Medians &measured, const Medians &base) {
        QString text =
            QStringLiteral("median %1 ms (%2-%3), %4x; tree's peak resident median %5 MiB, %6x")
                .arg(number(measured.time, 0), number(measured.fastest, 0),
                     number(measured.slowest, 0), number(measured.time / base.time, 2),
                     number(measured.peak, 1), number(measured.peak / base.peak, 2));
        if (measured.cpu > 0 && base.cpu > 0)
            text += QStringLiteral("; tree's CPU median %1 ms, %2x")
                        .arg(number(measured.cpu * 1000, 0), number(measured.cpu / base.cpu, 2));
        return text;
    };
    Medians baseFirst;
    Medians baseSettled;
    for (qsizetype index = 0; index < cases.size(); ++index) {
        QList<double> times;
        QList<double> peaks;
        QList<double> cpu;
        QList<double> settledTimes;
        QList<double> settledPeaks;
        QList<double> idle;
        QList<double> wakeups;
        int webEngine = 0;
        for (const Launch &one : launches[index]) {
            times.append(one.milliseconds);
            peaks.append(one.treePeakMiB);
            cpu.append(one.treeCpuSeconds);
            // Only launches with a non-negative settled time or idle figure count toward those
            // medians.
            if (one.settledMilliseconds >= 0) {
                settledTimes.append(one.settledMilliseconds);
                settledPeaks.append(one.settledTreePeakMiB);
            }
            if (one.idleCores >= 0) {
                // Scaled to percent of one core.
                idle.append(one.idleCores * 100);
                wakeups.append(one.idleWakeupsPerSecond);
            }
            webEngine += one.webEngineProcesses;
        }
        if (times.isEmpty()) {
            say(QStringLiteral("  %1: no launch drew a frame").arg(cases[index].title));
            firstFrames.append(0);
            continue;
        }
        const Medians first = medians(times, peaks, cpu);
        firstFrames.append(first.time);
        const Medians settled =
            settledTimes.isEmpty() ? Medians{} : medians(settledTimes, settledPeaks, {});
        // The first case is the base for every ratio, so its own ratios read 1.00x.
        if (index == 0) {
            baseFirst = first;
            baseSettled = settled;
        }
        QString line = QStringLiteral("  %1: %2 of %3 drew a frame; first frame %4")
                           .arg(cases[index].title)
                           .arg(times.size())
                           .arg(rounds)
                           .arg(figures(first, baseFirst));
        // The settled part appears only when this case and the base both have settled launches.
        if (!settledTimes.isEmpty() && baseSettled.time > 0)
            line += QStringLiteral("; last frame before rest (%1 settled) %2")
                        .arg(settledTimes.size())
                        .arg(figures(settled, baseSettled));
        if (!idle.isEmpty())
            line += QStringLiteral("; idle CPU of the tree median %1 % of a core, GUI thread "
                                   "woken %2 times a second")
                        .arg(number(median(idle), 3), number(median(wakeups), 1));
        // A total over all launches of this case, not a median.
        line += QStringLiteral("; WebEngine processes started: %1").arg(webEngine);
        say(line);
    }
    return firstFrames;
}

int ColdStart::runToFirstFrame(const QQmlApplicationEngine &engine, int stayMs)
{
    // Takes the engine's first root object; returns 2 if it is missing or is not a window.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window == nullptr)
        return 2;
    reportFirstFrame(*window, stayMs);
    // Returns the exit code set by the timers: 0 once settled and stayed, 3 on timeout.
    return QGuiApplication::exec();
}

int ColdStart::runToPagePainted(QQuickWindow &window, const std::function<QObject *()> &findWebView)
{
    // Atomic because the swap handler runs on the thread that emits the swap while the poll runs
    // on the window's thread.
    auto loaded = std::make_shared<std::atomic<bool>>(false);
    auto said = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [loaded, said, &window] {
            // Acts only on the first swap after the page has loaded; exchange makes sure it acts
            // just once.
            if (!*loaded || said->exchange(true))
                return;
            sayFirstFrame();
            // Queued to the window's thread, so the exit timer is created there rather than on the
            // thread that emitted the swap.
            QMetaObject::invokeMethod(
                &window, [] { QTimer::singleShot(1000, [] { QCoreApplication::exit(0); }); });
        },
        Qt::DirectConnection);
    // Looked for until found, then only its state is read, so that a large scene costs no more
    // to watch than a small one.
    auto web = std::make_shared<QPointer<QObject>>();
    auto *poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [=, &window] {
        // Looked up again while the guard is null, whether the view does not exist yet or has been
        // destroyed.
        if (web->isNull())
            *web = findWebView();
        QObject *view = web->data();
        // Loaded means a non-empty url, not loading, and progress at 100.
        if (view != nullptr && !view->property("url").toUrl().isEmpty() &&
            !view->property("loading").toBool() && view->property("loadProgress").toInt() == 100) {
            poll->stop();
            *loaded = true;
            // Asks for a frame, so a swap follows even if nothing else would redraw.
            window.update();
        }
    });
    // Polls every 2 ms, so the load is seen soon after it completes.
    poll->start(2);
    // Exits with code 3 if the page has not painted within 60 s.
    QTimer::singleShot(60'000, [] { QCoreApplication::exit(3); });
    return QGuiApplication::exec();
}

void ColdStart::loadPlainWindow(QQmlApplicationEngine &engine, const QString &picture)
{
    // With no picture the window is plain white; otherwise an image fills it, with a text item on
    // top.
    const QByteArray content =
        picture.isEmpty()
            ? QByteArray("    Rectangle { anchors.fill: parent; color: \"white\" }\n")
            : "    Image { anchors.fill: parent; source: \"" +
                  QUrl::fromLocalFile(picture).toEncoded() +
                  "\" }\n"
                  "    Text { x: 16; y: 60; text: \"Upscale\"; font.pixelSize: 34 }\n";
    // A 390 by 844 window that is shown at once, built from QML source text.
    engine.loadData("import QtQuick\n"
                    "Window { width: 390; height: 844; visible: true\n" +
                    content + "}\n");
}
