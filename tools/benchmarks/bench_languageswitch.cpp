// The UI language switch against launches of the app, in one run, in the real app's window on an
// X display (run it under xvfb-run):
//  - switch: from confirming a language on the language page (its `selectLang:`) to the first
//    frame swapped after the windows' new root was made; alternately Hebrew (right to left) and
//    English, in one process of the app that stays up for the whole run;
//  - launch: wall time from starting a new process of the app to its first swapped frame, on the
//    same data home (onboarding done, English), with fresh caches and with the caches a second
//    launch finds (Qt's and Mesa's, under XDG_CACHE_HOME);
//  - at rest: the switching process's whole tree on the main screen, then with the language page
//    open: CPU and GUI-thread wake-ups.
// Switches and launches alternate, so that a busy spell on the machine weighs on both. The goal
// is a switch never slower than a launch.

#include "BrisvaleApp.h"
#include "BrisvaleConfig.h"
#include "ColdStart.h"
#include "Console.h"
#include "Documents.h"
#include "LanguageViewController.h"
#include "Report.h"
#include "Storyboard.h"
#include "UserDefaults.h"
#include "ViewControllerHost.h"
#include "WebHostServer.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include <poll.h>
#include <unistd.h>

namespace {

const char switchOption[] = "--switch";
const QByteArray switchLinePrefix = "switch-ms ";
// What the parent asks of the switching process, one line each, and its answers.
const QByteArray switchCommand = "switch";
const QByteArray openPageCommand = "open-page";
const QByteArray readyLine = "ready";
const QByteArray pageOpenLine = "page-open";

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

// The next line the parent wrote; none when the input ended. The event loop waits for it
// without waking up, so that the process can be measured at rest meanwhile.
std::optional<QByteArray> nextCommand()
{
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QEventLoop loop;
    QObject::connect(&input, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QByteArray line;
    char byte = 0;
    while (true) {
        pollfd waiting{STDIN_FILENO, POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0) {
            loop.exec();
            continue;
        }
        if (::read(STDIN_FILENO, &byte, 1) != 1)
            return std::nullopt;
        if (byte == '\n')
            return line;
        line += byte;
    }
}

// The language page, presented over the main screen from its root view controller, once it shows
// the list.
LanguageViewController *presentLanguagePage(QQmlEngine &engine)
{
    RootViewHost *root = RootViewHost::keyWindowRoot();
    auto *page =
        qobject_cast<LanguageViewController *>(Storyboard::main(&engine).instantiateViewController(
            QStringLiteral("LanguageViewController")));
    if (root == nullptr || page == nullptr)
        return nullptr;
    page->closeFlag = false;
    page->page().loadStoredAnswer();
    bool answered = false;
    const auto answer = QObject::connect(&page->page(), &LanguagePage::answerHandled, page,
                                         [&answered] { answered = true; });
    root->rootViewController()->present(page);
    const bool shown = waitFor([&] { return answered && !page->page().spinnerShown(); });
    QObject::disconnect(answer);
    return shown ? page : nullptr;
}

// One process of the app that, each time the parent asks, switches alternately to Hebrew and to
// English through the language page and prints the time, or opens the language page and leaves
// it open.
int switchOnCommand(int argc, char **argv, const QString &listHost)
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
    say(QString::fromLatin1(readyLine));
    int switched = 0;
    for (std::optional<QByteArray> command = nextCommand(); command; command = nextCommand()) {
        LanguageViewController *page = presentLanguagePage(app.engine());
        if (page == nullptr)
            return 2;
        if (*command == openPageCommand) {
            settle(600);
            say(QString::fromLatin1(pageOpenLine));
            continue;
        }
        const QString code = switched++ % 2 == 0 ? QStringLiteral("iw") : QStringLiteral("en");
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

// The switching process, driven from the parent, whose event loop turns while it waits: the list
// host answers in this process.
class Switcher {
public:
    Switcher(const QString &dataHome, const QString &listHost)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        m_process.setProcessEnvironment(environment);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(switchOption), listHost});
    }
    ~Switcher()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10'000))
            m_process.kill();
        m_process.waitForFinished();
    }

    qint64 processId() const { return m_process.processId(); }
    bool waitUntilReady() { return answer(readyLine).has_value(); }
    // One switch's time; none when it drew no frame.
    std::optional<double> timeOneSwitch()
    {
        m_process.write(switchCommand + '\n');
        const std::optional<QByteArray> line = answer(switchLinePrefix);
        return line ? std::optional<double>(line->mid(switchLinePrefix.size()).toDouble())
                    : std::nullopt;
    }
    bool openPage()
    {
        m_process.write(openPageCommand + '\n');
        return answer(pageOpenLine).has_value();
    }

private:
    std::optional<QByteArray> answer(const QByteArray &start)
    {
        std::optional<QByteArray> found;
        waitFor(
            [&] {
                while (!found && m_process.canReadLine()) {
                    const QByteArray line = m_process.readLine().trimmed();
                    if (line.startsWith(start))
                        found = line;
                }
                return found || m_process.state() == QProcess::NotRunning;
            },
            120'000);
        return found;
    }

    QProcess m_process;
};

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

QString range(const QList<double> &times)
{
    const auto [fastest, slowest] = std::minmax_element(times.cbegin(), times.cend());
    return QStringLiteral("median %1 ms, fastest %2 ms, slowest %3 ms")
        .arg(median(times), 0, 'f', 1)
        .arg(*fastest, 0, 'f', 1)
        .arg(*slowest, 0, 'f', 1);
}

// Two seconds for the last drawing to end, then ten seconds of the tree at rest.
void reportRest(const QString &what, qint64 pid)
{
    settle(2000);
    const ColdStart::Idle idle = ColdStart::measureIdle(pid, 10'000);
    say(QStringLiteral("at rest, %1: the tree's CPU %2 % of a core, GUI thread woken %3 times a "
                       "second (10 s)")
            .arg(what)
            .arg(idle.cores * 100, 0, 'f', 3)
            .arg(idle.wakeupsPerSecond, 0, 'f', 1));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], launchOption) == 0)
        return launchOnce(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], switchOption) == 0)
        return switchOnCommand(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption switchesOption(QStringLiteral("switches"),
                                            QStringLiteral("Switches to time (default 10)."),
                                            QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption launchesOption(
        QStringLiteral("launches"),
        QStringLiteral("Launches to time, each with fresh and with kept caches (default 10)."),
        QStringLiteral("N"), QStringLiteral("10"));
    parser.addOptions({switchesOption, launchesOption});
    parser.process(application);
    // An even number, so that the run ends in English.
    const int switches = std::max(2, parser.value(switchesOption).toInt() / 2 * 2);
    const int launches = std::max(1, parser.value(launchesOption).toInt());

    WebHostServer listHost(WebHostServer::builtCertificate(), WebHostServer::builtKey());
    // The switches store the language they chose: the launches have a data home of their own,
    // in English with onboarding done, as the app stores it.
    QTemporaryDir switchHome;
    QTemporaryDir launchHome;
    QTemporaryDir keptCaches;
    if (listHost.listen() == 0 || !switchHome.isValid() || !launchHome.isValid() ||
        !keptCaches.isValid()) {
        say(QStringLiteral("cannot set up the language-list host or the data homes"));
        return 2;
    }
    QCoreApplication::setApplicationName(QString::fromUtf8(BrisvaleConfig::displayName));
    qputenv("XDG_DATA_HOME", launchHome.path().toLocal8Bit());
    UserDefaults(Documents::dataLocation() + QStringLiteral("/UserDefaults.dat"))
        .setString(QStringLiteral("onboardPrefs"), QStringLiteral("%7B%7D"));

    Switcher switcher(switchHome.path(), listHost.host());
    if (!switcher.waitUntilReady()) {
        say(QStringLiteral("the switching process did not start"));
        return 2;
    }
    const auto launch = [&](const QString &cacheHome) {
        return ColdStart::launch(QCoreApplication::applicationFilePath(),
                                 {QString::fromLatin1(launchOption)},
                                 {.dataHome = launchHome.path(),
                                  .cacheHome = cacheHome,
                                  .shaderCache = {},
                                  .idleMs = 0});
    };
    // The caches a second launch finds are filled by a first one.
    launch(keptCaches.path());
    QList<double> switchTimes;
    QList<double> freshTimes;
    QList<double> warmTimes;
    // A launch that started WebEngine showed the onboarding page instead of the main screen.
    int webEngineProcesses = 0;
    for (int round = 0; round < std::max(switches, launches); ++round) {
        if (round < switches) {
            if (const std::optional<double> time = switcher.timeOneSwitch())
                switchTimes.append(*time);
        }
        if (round < launches) {
            if (const std::optional<ColdStart::Launch> fresh = launch({})) {
                freshTimes.append(fresh->milliseconds);
                webEngineProcesses += fresh->webEngineProcesses;
            }
            if (const std::optional<ColdStart::Launch> warm = launch(keptCaches.path())) {
                warmTimes.append(warm->milliseconds);
                webEngineProcesses += warm->webEngineProcesses;
            }
        }
    }
    if (webEngineProcesses > 0) {
        say(QStringLiteral("the launches showed the onboarding page"));
        return 2;
    }
    if (switchTimes.size() != switches || freshTimes.isEmpty() || warmTimes.isEmpty()) {
        say(QStringLiteral("%1 of %2 switches, %3 and %4 of %5 launches drew a frame")
                .arg(switchTimes.size())
                .arg(switches)
                .arg(freshTimes.size())
                .arg(warmTimes.size())
                .arg(launches));
        return 1;
    }
    say(QStringLiteral("language switch, confirm to first frame of the new root (%1 switches): %2")
            .arg(switches)
            .arg(range(switchTimes)));
    say(QStringLiteral("launch to first frame, fresh caches (%1 launches): %2")
            .arg(freshTimes.size())
            .arg(range(freshTimes)));
    say(QStringLiteral("launch to first frame, caches kept (%1 launches): %2")
            .arg(warmTimes.size())
            .arg(range(warmTimes)));
    const double slowestSwitch = *std::max_element(switchTimes.cbegin(), switchTimes.cend());
    const auto ratios = [&](const QList<double> &launchTimes) {
        return QStringLiteral("%1 (medians); slowest switch / fastest launch: %2")
            .arg(median(switchTimes) / median(launchTimes), 0, 'f', 2)
            .arg(slowestSwitch / *std::min_element(launchTimes.cbegin(), launchTimes.cend()), 0,
                 'f', 2);
    };
    say(QStringLiteral("switch / launch with fresh caches: %1").arg(ratios(freshTimes)));
    say(QStringLiteral("switch / launch with caches kept: %1").arg(ratios(warmTimes)));

    reportRest(QStringLiteral("main screen"), switcher.processId());
    if (!switcher.openPage()) {
        say(QStringLiteral("the language page did not open"));
        return 1;
    }
    reportRest(QStringLiteral("language page open"), switcher.processId());
    return 0;
}
