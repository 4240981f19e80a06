#include "ColdStart.h"

#include "ResidentMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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

const QByteArray firstFrameLine = "first-frame";
const QByteArray settledLine = "settled";
// A window that swaps no frame for this long has drawn everything it had to draw.
constexpr int quietMs = 1000;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The fields of /proc/PID/stat after the command's name.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// User and system CPU seconds of a process so far.
double cpuSeconds(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Processes descending from `pid` whose command is one of Qt WebEngine's helpers.
int webEngineDescendants(qint64 pid)
{
    QList<qint64> family{pid};
    int found = 0;
    bool grew = true;
    QList<qint64> seen;
    while (grew) {
        grew = false;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &entry : entries) {
            bool isPid = false;
            const qint64 child = entry.toLongLong(&isPid);
            if (!isPid || seen.contains(child))
                continue;
            const QList<QByteArray> fields = statFields(child);
            if (fields.size() < 2 || !family.contains(fields[1].toLongLong()))
                continue;
            seen.append(child);
            family.append(child);
            grew = true;
            QFile command(QStringLiteral("/proc/%1/comm").arg(child));
            if (command.open(QIODevice::ReadOnly) && command.readAll().startsWith("QtWebEngine"))
                ++found;
        }
    }
    return found;
}

QString number(double value, int decimals = 0)
{
    return QString::number(value, 'f', decimals);
}

// The value at `fraction` of the sorted values (0: least, 0.5: median, 1: greatest).
double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.at(qsizetype(fraction * double(values.size() - 1) + 0.5));
}

} // namespace

void ColdStart::reportFirstFrame(QQuickWindow &window, int stayMs)
{
    // The render thread stamps each swap; the GUI thread looks at the stamps now and then.
    struct Swaps {
        QElapsedTimer clock;
        std::atomic<qint64> lastNs{-1};
    };
    const auto swaps = std::make_shared<Swaps>();
    swaps->clock.start();
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [swaps] {
            if (swaps->lastNs.exchange(swaps->clock.nsecsElapsed()) >= 0)
                return;
            std::printf("%s %.1f\n", firstFrameLine.constData(), peakResidentMiB());
            std::fflush(stdout);
        },
        Qt::DirectConnection);
    auto *watch = new QTimer(&window);
    QObject::connect(watch, &QTimer::timeout, &window, [swaps, watch, stayMs] {
        const qint64 last = swaps->lastNs.load();
        const qint64 now = swaps->clock.nsecsElapsed();
        if (last < 0 || now - last < qint64(quietMs) * 1'000'000)
            return;
        watch->stop();
        std::printf("%s %.1f %.1f\n", settledLine.constData(), double(now - last) / 1e6,
                    peakResidentMiB());
        std::fflush(stdout);
        QTimer::singleShot(stayMs, [] { QCoreApplication::exit(0); });
    });
    watch->start(50);
    QTimer::singleShot(30'000 + stayMs, [] { QCoreApplication::exit(3); });
}

std::optional<ColdStart::Launch>
ColdStart::launch(const QString &program, const QStringList &arguments, const LaunchSetup &setup)
{
    const QString &dataHome = setup.dataHome;
    const int idleMs = setup.idleMs;
    QTemporaryDir home;
    QTemporaryDir freshData;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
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
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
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
    while (!settled && !idleStretchDue() && clock.elapsed() < 30'000 &&
           process.state() != QProcess::NotRunning) {
        if (process.canReadLine() || process.waitForReadyRead(100)) {
            while (!settled && process.canReadLine()) {
                const double now = double(clock.nsecsElapsed()) / 1e6;
                const QList<QByteArray> words = process.readLine().trimmed().split(' ');
                if (words.size() == 2 && words[0] == firstFrameLine) {
                    result = Launch{now, words[1].toDouble()};
                } else if (result && words.size() == 3 && words[0] == settledLine) {
                    result->settledMilliseconds = now - words[1].toDouble();
                    result->settledPeakMiB = words[2].toDouble();
                    settled = true;
                }
            }
        }
    }
    if (result && idleMs > 0) {
        QThread::msleep(static_cast<unsigned long>(
            std::max(0.0, 2000 - (double(clock.nsecsElapsed()) / 1e6 - result->milliseconds))));
        const double before = cpuSeconds(process.processId());
        QThread::msleep(static_cast<unsigned long>(idleMs));
        result->idleCores = (cpuSeconds(process.processId()) - before) / (idleMs / 1000.0);
    }
    if (result)
        result->webEngineProcesses = webEngineDescendants(process.processId());
    if (!process.waitForFinished(10'000 + idleMs))
        process.kill();
    process.waitForFinished();
    return result;
}

void ColdStart::compare(const QList<Case> &cases, int rounds)
{
    QList<QList<Launch>> launches(cases.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype index = 0; index < cases.size(); ++index) {
            if (const std::optional<Launch> one = cases[index].launch())
                launches[index].append(*one);
        }
    }
    // Medians of one measure over a case's launches: time and peak, with the time's range.
    struct Medians {
        double time = 0;
        double fastest = 0;
        double slowest = 0;
        double peak = 0;
    };
    const auto medians = [](const QList<double> &times, const QList<double> &peaks) {
        return Medians{percentile(times, 0.5), percentile(times, 0), percentile(times, 1),
                       percentile(peaks, 0.5)};
    };
    const auto figures = [](const Medians &measured, const Medians &base) {
        return QStringLiteral("median %1 ms (%2-%3), %4x; peak resident median %5 MiB, %6x")
            .arg(number(measured.time), number(measured.fastest), number(measured.slowest),
                 number(measured.time / base.time, 2), number(measured.peak, 1),
                 number(measured.peak / base.peak, 2));
    };
    Medians baseFirst;
    Medians baseSettled;
    for (qsizetype index = 0; index < cases.size(); ++index) {
        QList<double> times;
        QList<double> peaks;
        QList<double> settledTimes;
        QList<double> settledPeaks;
        QList<double> idle;
        int webEngine = 0;
        for (const Launch &one : launches[index]) {
            times.append(one.milliseconds);
            peaks.append(one.peakMiB);
            if (one.settledMilliseconds >= 0) {
                settledTimes.append(one.settledMilliseconds);
                settledPeaks.append(one.settledPeakMiB);
            }
            if (one.idleCores >= 0)
                idle.append(one.idleCores * 100);
            webEngine += one.webEngineProcesses;
        }
        if (times.isEmpty()) {
            say(QStringLiteral("  %1: no launch drew a frame").arg(cases[index].title));
            continue;
        }
        const Medians first = medians(times, peaks);
        const Medians settled =
            settledTimes.isEmpty() ? Medians{} : medians(settledTimes, settledPeaks);
        if (index == 0) {
            baseFirst = first;
            baseSettled = settled;
        }
        QString line = QStringLiteral("  %1: %2 of %3 drew a frame; first frame %4")
                           .arg(cases[index].title)
                           .arg(times.size())
                           .arg(rounds)
                           .arg(figures(first, baseFirst));
        if (!settledTimes.isEmpty() && baseSettled.time > 0)
            line += QStringLiteral("; last frame before rest (%1 settled) %2")
                        .arg(settledTimes.size())
                        .arg(figures(settled, baseSettled));
        if (!idle.isEmpty())
            line += QStringLiteral("; idle CPU median %1 % of a core")
                        .arg(number(percentile(idle, 0.5), 2));
        line += QStringLiteral("; WebEngine processes started: %1").arg(webEngine);
        say(line);
    }
}

int ColdStart::runToFirstFrame(const QQmlApplicationEngine &engine, int stayMs)
{
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window == nullptr)
        return 2;
    reportFirstFrame(*window, stayMs);
    return QGuiApplication::exec();
}

void ColdStart::loadPlainWindow(QQmlApplicationEngine &engine, const QString &picture)
{
    const QByteArray content =
        picture.isEmpty()
            ? QByteArray("    Rectangle { anchors.fill: parent; color: \"white\" }\n")
            : "    Image { anchors.fill: parent; source: \"" +
                  QUrl::fromLocalFile(picture).toEncoded() +
                  "\" }\n"
                  "    Text { x: 16; y: 60; text: \"Upscale\"; font.pixelSize: 34 }\n";
    engine.loadData("import QtQuick\n"
                    "Window { width: 390; height: 844; visible: true\n" +
                    content + "}\n");
}
