// The UI language switch against a cold start, in one run, in the real app's window on an X
// display (run it under xvfb-run):
//  - switch: from confirming a language on the language page (its `selectLang:`) to the first
//    frame swapped after the windows' new root was made; alternately Hebrew (right to left) and
//    English, in one process of the app;
//  - cold start: wall time from starting a new process of the app to its first swapped frame, on
//    the same data home (onboarding done, English).
// The figure is the ratio of the two medians; the goal is that a switch is never slower than a
// cold start.

#include "BrisvaleApp.h"
#include "ColdStart.h"
#include "Console.h"
#include "LanguageViewController.h"
#include "Storyboard.h"
#include "UserDefaults.h"
#include "ViewControllerHost.h"
#include "WebHostServer.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace {

const char switchOption[] = "--switch";
const QByteArray switchLinePrefix = "switch-ms ";

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 == 1 ? values.at(middle)
                                  : (values.at(middle - 1) + values.at(middle)) / 2;
}

// Turns the event loop until `done` or `timeoutMs` has passed.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 20'000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void settle(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

// Milliseconds from confirming on `page` to the first frame swapped with the new root: a frame
// synchronised after the switch returned, since one synchronised before may still be swapping.
std::optional<double> timeSwitch(QQuickWindow &window, LanguageViewController &page)
{
    std::atomic<bool> switched = false;
    std::atomic<bool> synchronised = false;
    std::atomic<qint64> swappedAt = -1;
    QElapsedTimer clock;
    const auto sync = QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window,
        [&] { synchronised = synchronised || switched; }, Qt::DirectConnection);
    const auto swap = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            if (synchronised && swappedAt < 0)
                swappedAt = clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    clock.start();
    page.selectLang();
    switched = true;
    const bool drawn = waitFor([&] { return swappedAt >= 0; });
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    return drawn ? std::optional<double>(double(swappedAt) / 1e6) : std::nullopt;
}

// One process of the app that switches `switches` times, alternately to Hebrew and to English,
// through the language page presented over the main screen, and prints each time.
int switchRepeatedly(int argc, char **argv, const QString &listHost, int switches)
{
    BrisvaleApp app(argc, argv);
    Console::setSink([](const QString &) {});
    // Onboarding done, so that every launch and every new root shows the main screen alone.
    UserDefaults::standard().setString(QStringLiteral("onboardPrefs"), QStringLiteral("%7B%7D"));
    Storyboard::registerClass(QStringLiteral("LanguageViewController"),
                              [listHost] { return new LanguageViewController(listHost); });
    if (!app.start())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(app.engine().rootObjects().constFirst());
    if (window == nullptr)
        return 2;
    settle(1000);
    for (int round = 0; round < switches; ++round) {
        RootViewHost *root = RootViewHost::keyWindowRoot();
        auto *page = qobject_cast<LanguageViewController *>(
            Storyboard::main(&app.engine())
                .instantiateViewController(QStringLiteral("LanguageViewController")));
        if (root == nullptr || page == nullptr)
            return 2;
        page->closeFlag = false;
        page->page().loadStoredAnswer();
        bool answered = false;
        QObject::connect(&page->page(), &LanguagePage::answerHandled, page,
                         [&answered] { answered = true; });
        root->rootViewController()->present(page);
        if (!waitFor([&] { return answered && !page->page().spinnerShown(); }))
            return 2;
        const QString code = round % 2 == 0 ? QStringLiteral("iw") : QStringLiteral("en");
        const QList<Language> &list = page->page().languageList();
        const auto row = std::find_if(list.cbegin(), list.cend(), [&code](const Language &entry) {
            return entry.code == code;
        });
        if (row == list.cend())
            return 2;
        page->page().selectRow(int(row - list.cbegin()));
        // The sheet has come up and the radio button has moved.
        settle(600);
        const std::optional<double> time = timeSwitch(*window, *page);
        if (!time)
            return 2;
        std::printf("%s%f\n", switchLinePrefix.constData(), *time);
        std::fflush(stdout);
        settle(300);
    }
    return 0;
}

QList<double> timeSwitches(const QString &dataHome, const QString &listHost, int switches)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(switchOption), listHost, QString::number(switches)});
    // The list host answers in this process: its event loop turns while the child works.
    waitFor([&] { return process.state() == QProcess::NotRunning; }, 300'000);
    QList<double> times;
    while (process.canReadLine()) {
        const QByteArray line = process.readLine().trimmed();
        if (line.startsWith(switchLinePrefix))
            times.append(line.mid(switchLinePrefix.size()).toDouble());
    }
    return times;
}

const char launchOption[] = "--launch";

// The launched copy: the real app until its first frame, which it reports to the parent.
int launchOnce(int argc, char **argv)
{
    BrisvaleApp app(argc, argv);
    Console::setSink([](const QString &) {});
    if (!app.start())
        return 2;
    return ColdStart::runToFirstFrame(app.engine(), 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], launchOption) == 0)
        return launchOnce(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], switchOption) == 0)
        return switchRepeatedly(argc, argv, QString::fromLocal8Bit(argv[2]),
                                QString::fromLocal8Bit(argv[3]).toInt());

    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption switchesOption(QStringLiteral("switches"),
                                            QStringLiteral("Switches to time (default 10)."),
                                            QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption launchesOption(QStringLiteral("launches"),
                                            QStringLiteral("Cold starts to time (default 10)."),
                                            QStringLiteral("N"), QStringLiteral("10"));
    parser.addOptions({switchesOption, launchesOption});
    parser.process(application);
    // An even number, so that the cold starts after it are in English again.
    const int switches = std::max(2, parser.value(switchesOption).toInt() / 2 * 2);
    const int launches = std::max(1, parser.value(launchesOption).toInt());

    WebHostServer listHost(WebHostServer::builtCertificate(), WebHostServer::builtKey());
    QTemporaryDir dataHome;
    if (listHost.listen() == 0 || !dataHome.isValid()) {
        say(QStringLiteral("cannot set up the language-list host or the data home"));
        return 2;
    }

    const QList<double> switchTimes = timeSwitches(dataHome.path(), listHost.host(), switches);
    QList<double> launchTimes;
    for (int launch = 0; launch < launches; ++launch)
        if (const std::optional<ColdStart::Launch> cold = ColdStart::launch(
                QCoreApplication::applicationFilePath(), {QString::fromLatin1(launchOption)},
                {.dataHome = dataHome.path(), .shaderCache = {}, .idleMs = 0}))
            launchTimes.append(cold->milliseconds);
    if (switchTimes.size() != switches || launchTimes.isEmpty()) {
        say(QStringLiteral("%1 of %2 switches and %3 of %4 launches drew a frame")
                .arg(switchTimes.size())
                .arg(switches)
                .arg(launchTimes.size())
                .arg(launches));
        return 1;
    }
    const auto range = [](const QList<double> &times) {
        const auto [fastest, slowest] = std::minmax_element(times.cbegin(), times.cend());
        return QStringLiteral("median %1 ms, fastest %2 ms, slowest %3 ms")
            .arg(median(times), 0, 'f', 1)
            .arg(*fastest, 0, 'f', 1)
            .arg(*slowest, 0, 'f', 1);
    };
    say(QStringLiteral("language switch, confirm to first frame of the new root (%1 switches): %2")
            .arg(switches)
            .arg(range(switchTimes)));
    say(QStringLiteral("cold start to first frame (%1 launches): %2")
            .arg(launches)
            .arg(range(launchTimes)));
    say(QStringLiteral("switch / cold start (medians): %1; slowest switch / fastest cold "
                       "start: %2")
            .arg(median(switchTimes) / median(launchTimes), 0, 'f', 2)
            .arg(*std::max_element(switchTimes.cbegin(), switchTimes.cend()) /
                     *std::min_element(launchTimes.cbegin(), launchTimes.cend()),
                 0, 'f', 2));
    return 0;
}
