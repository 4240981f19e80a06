#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

// Cold launches timed from outside: a child process is started with fresh HOME and
// XDG_CACHE_HOME folders (no font, QML or shader cache survives from an earlier launch), says so
// on its standard output when its first frame has been swapped, and quits (or, for an idle
// figure, stays a while longer).
namespace ColdStart {

// In the child: on the window's first swapped frame prints the line the parent waits for, with
// the process's peak resident MiB; once no frame has been swapped for a second (whatever the
// first frame left to later frames, such as layers, has been drawn) prints how long ago the last
// one was and the peak again, and quits `stayMs` later.
void reportFirstFrame(QQuickWindow &window, int stayMs);

// In the child: reports the first frame of `engine`'s first window and runs the event loop;
// 2 when the engine made no window.
int runToFirstFrame(const QQmlApplicationEngine &engine, int stayMs);

// A plain window of the app's size, one white rectangle: the floor a cold start is compared with.
// Given a picture file, the window shows the picture over the whole window and a line of text on
// it instead: the least that a screen of the app draws.
void loadPlainWindow(QQmlApplicationEngine &engine, const QString &picture = {});

struct Launch {
    double milliseconds = 0;
    double peakMiB = 0;
    // The last frame swapped before the window rested, and the peak then; negative when the
    // window never rested.
    double settledMilliseconds = -1;
    double settledPeakMiB = -1;
    // CPU time over the idle stretch after the first frame, as a share of one core; negative
    // when not measured.
    double idleCores = -1;
    // Processes of Qt WebEngine that the launch started.
    int webEngineProcesses = 0;
};

struct LaunchSetup {
    // XDG_DATA_HOME; empty: a fresh one.
    QString dataHome;
    // Mesa's shader cache (MESA_SHADER_CACHE_DIR), kept between launches; empty: the fresh
    // XDG_CACHE_HOME holds it, so every shader is compiled again.
    QString shaderCache;
    // When positive, the CPU the process spends over this long, two seconds after its first
    // frame, is measured.
    int idleMs = 0;
};

// Starts `program` with `arguments` and fresh HOME and XDG_CACHE_HOME. None when no frame came.
std::optional<Launch> launch(const QString &program, const QStringList &arguments,
                             const LaunchSetup &setup = {});

struct Case {
    QString title;
    std::function<std::optional<Launch>()> launch;
};

// Runs `rounds` rounds of one launch per case, the cases alternating so that a busy spell weighs
// on all alike, and prints each case's medians and its ratio to the first case.
void compare(const QList<Case> &cases, int rounds);

} // namespace ColdStart
