#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

class QObject;
class QQmlApplicationEngine;
class QQuickWindow;

// Cold launches timed from outside: a child process is started with fresh HOME and
// XDG_CACHE_HOME folders (no font, QML or shader cache survives from an earlier launch), says so
// on its standard output when its first frame has been swapped, and quits (or, for an idle
// figure, stays a while longer).
namespace ColdStart {

// In the child: prints the line the parent waits for, with the process's peak resident MiB, for
// a child that decides itself which frame counts.
void sayFirstFrame();

// In the child: on the window's first swapped frame prints the line the parent waits for, with
// the process's peak resident MiB; once no frame has been swapped for a second (whatever the
// first frame left to later frames, such as layers, has been drawn) prints how long ago the last
// one was and the peak again, and quits `stayMs` later.
void reportFirstFrame(QQuickWindow &window, int stayMs);

// In the child: reports the first frame of `engine`'s first window and runs the event loop;
// 2 when the engine made no window.
int runToFirstFrame(const QQmlApplicationEngine &engine, int stayMs);

// In the child: once the web view that `findWebView` finds (it is asked until it finds one) has
// finished loading its page, says the first frame swapped after that and quits a second later,
// while the parent looks at the process tree; runs the event loop.
int runToPagePainted(QQuickWindow &window, const std::function<QObject *()> &findWebView);

// A plain window of the app's size, one white rectangle: the floor a cold start is compared with.
// Given a picture file, the window shows the picture over the whole window and a line of text on
// it instead: the least that a screen of the app draws.
void loadPlainWindow(QQmlApplicationEngine &engine, const QString &picture = {});

// Memory and CPU are the process's own and its whole tree's: a person pays for Qt WebEngine's
// helper processes too. A tree's peak is the sum of its processes' peaks.
struct Launch {
    double milliseconds = 0;
    double peakMiB = 0;
    // At the first frame: the tree's peak and the CPU time it had spent since the start.
    double treePeakMiB = 0;
    double treeCpuSeconds = 0;
    // The last frame swapped before the window rested, and the peaks then; negative when the
    // window never rested.
    double settledMilliseconds = -1;
    double settledPeakMiB = -1;
    double settledTreePeakMiB = -1;
    // The tree's CPU time over the idle stretch after the first frame, as a share of one core,
    // and how often the GUI thread woke up a second; negative when not measured.
    double idleCores = -1;
    double idleWakeupsPerSecond = -1;
    // Processes of Qt WebEngine that the launch started.
    int webEngineProcesses = 0;
};

struct LaunchSetup {
    // XDG_DATA_HOME; empty: a fresh one.
    QString dataHome;
    // XDG_CACHE_HOME (Qt's QML and font caches, Mesa's shader cache), kept between launches as
    // on a second launch of an account; empty: a fresh one.
    QString cacheHome;
    // Mesa's shader cache (MESA_SHADER_CACHE_DIR), kept between launches; empty: the fresh
    // XDG_CACHE_HOME holds it, so every shader is compiled again.
    QString shaderCache;
    // When positive, the CPU the process spends over this long, two seconds after its first
    // frame, is measured.
    int idleMs = 0;
};

// What a process tree spends while it has nothing to do: CPU as a share of one core, and how
// often its GUI thread (the main thread of its first process) woke up a second.
struct Idle {
    double cores = 0;
    double wakeupsPerSecond = 0;
};

// Measures the tree of process `pid` over `ms` milliseconds; blocks meanwhile.
Idle measureIdle(qint64 pid, int ms);

// Starts `program` with `arguments` and fresh HOME and XDG_CACHE_HOME. None when no frame came.
std::optional<Launch> launch(const QString &program, const QStringList &arguments,
                             const LaunchSetup &setup = {});

struct Case {
    QString title;
    std::function<std::optional<Launch>()> launch;
};

// Runs `rounds` rounds of one launch per case, the cases alternating so that a busy spell weighs
// on all alike, and prints each case's medians and its ratio to the first case. Gives each
// case's median time to the first frame (0 when no launch drew one).
QList<double> compare(const QList<Case> &cases, int rounds);

} // namespace ColdStart
