// Time from asking to show a page to its first paint: the app's web view (made lazily, with the
// app's profile, link decisions and certificate pinning) beside a bare WebEngineView loading the
// same page, each in fresh processes, alternately. With --onboarding-cover, what a person waits
// for on a first launch: from starting the real app to its onboarding page painted, beside a bare
// Qt Quick program with WebEngine showing the same page file with the same query, both started
// fresh and alternately, with the memory and CPU of their whole process trees. Run under
// xvfb-run; as root, with QTWEBENGINE_DISABLE_SANDBOX=1 (see README.md).

#include "AppInfo.h"
#include "BrisvaleApp.h"
#include "Bundle.h"
#include "ColdStart.h"
#include "Console.h"
#include "ObjectSearch.h"
#include "PercentEncoding.h"
#include "PreferencesViewController.h"
#include "Report.h"
#include "ViewControllerHost.h"

#include "WebHostServer.h"

#include "WebPagesSetup.h"
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const char appPageOption[] = "--app-page";

// The real app on a first launch: its onboarding cover's page.
int showAppPage(int argc, char **argv)
{
    BrisvaleApp app(argc, argv);
    Console::setSink([](const QString &) {});
    if (!app.start())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(app.engine().rootObjects().value(0));
    if (window == nullptr)
        return 2;
    return ColdStart::runToPagePainted(*window, [window]() -> QObject * {
        auto *host = qobject_cast<ViewControllerHost *>(
            findNamedObject(window->contentItem(), u"onboardingHost"_s));
        auto *page = host != nullptr
                         ? qobject_cast<PreferencesViewController *>(host->viewController())
                         : nullptr;
        return page != nullptr ? page->webView() : nullptr;
    });
}

// The installed page file with the query that the page host sends on a first launch.
QString onboardingPageAddress()
{
    const std::optional<QString> file = Bundle::resourceFilePath(u"onboarding.html"_s);
    if (!file)
        return {};
    QUrl address = QUrl::fromLocalFile(*file);
    address.setQuery(QString::fromLatin1(PercentEncoding::encodedForQuery(
                         AppInfo::current().webQueryString() + u"&pageType=onboarding"_s)),
                     QUrl::StrictMode);
    return address.toString(QUrl::FullyEncoded);
}

// One process: shows `address` with the scene `view` ("AppWebView" or "BareWebView") and prints
// the milliseconds from the ask to the first frame swapped after the page finished loading.
int showOnce(int argc, char **argv, const QString &view, const QString &address)
{
    prepareApplicationForWebPages();
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine,
                            QUrl(u"qrc:/Brisvale/WebViewBenchmark/webview/%1.qml"_s.arg(view)));
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem *>(component.create()));
    if (!scene) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QQuickWindow window;
    window.resize(390, 844);
    scene->setParentItem(window.contentItem());
    scene->setSize(QSizeF(390, 844));
    window.show();

    QElapsedTimer clock;
    bool loaded = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (!loaded)
            return;
        std::printf("%.1f\n", double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    // Ask once the window is on screen, so both sides start from the same settled state.
    QTimer::singleShot(500, [&] {
        clock.start();
        scene->setProperty("address", address);
        // The page has painted at the first frame swapped once its load has finished.
        auto *poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&] {
            QObject *web = scene->findChild<QObject *>(u"webEngineView"_s);
            if (!loaded && web != nullptr && !web->property("url").toUrl().isEmpty() &&
                !web->property("loading").toBool() &&
                web->property("loadProgress").toInt() == 100) {
                loaded = true;
                window.update();
            }
        });
        poll->start(1);
    });
    QTimer::singleShot(60'000, [] { QCoreApplication::exit(3); });
    return QGuiApplication::exec();
}

// The real app's first launch to its onboarding page painted, beside the bare program showing
// the same page, and another build's app when given: each launch from process start, alternately.
int compareOnboardingPage(const QString &address, int rounds, const QString &baseline)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString barePage = QCoreApplication::applicationDirPath() + u"/bench_barepage"_s;
    QList<ColdStart::Case> cases = {
        {u"bare Qt Quick program with WebEngine, the page file"_s,
         [&] { return ColdStart::launch(barePage, {address}); }},
        {u"app, first launch, onboarding page"_s,
         [&] { return ColdStart::launch(self, {QString::fromLatin1(appPageOption)}); }}};
    if (!baseline.isEmpty())
        cases.append({u"baseline app, first launch, onboarding page"_s, [&] {
                          return ColdStart::launch(baseline, {QString::fromLatin1(appPageOption)});
                      }});
    std::printf("Process start to the onboarding page painted, fresh HOME, data and caches each "
                "launch (ratios to the bare program):\n");
    const QList<double> medians = ColdStart::compare(cases, rounds);
    const double ratio = medians.value(0) > 0 ? medians.value(1) / medians.value(0) : 0;
    std::printf("app / bare program: %.2f (goal at most 1.5)\n", ratio);
    return ratio > 0 && ratio <= 1.5 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--show") == 0)
        return showOnce(argc, argv, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
    if (argc == 2 && qstrcmp(argv[1], appPageOption) == 0)
        return showAppPage(argc, argv);

    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption roundsOption(u"rounds"_s, u"Rounds of each side (default 7)."_s,
                                          u"N"_s, u"7"_s);
    parser.addOption(roundsOption);
    const QCommandLineOption coverOption(
        u"onboarding-cover"_s,
        u"The app's first launch to its onboarding page, beside a bare program showing the page."_s);
    parser.addOption(coverOption);
    const QCommandLineOption baselineOption(
        u"baseline"_s,
        u"With --onboarding-cover: another build's bench_webview, whose app is launched too."_s,
        u"program"_s);
    parser.addOption(baselineOption);
    parser.process(application);
    const bool cover = parser.isSet(coverOption);
    const int rounds = parser.value(roundsOption).toInt();
    // The bare program's copy of the page file lives as long as the run, in a home of its own.
    QTemporaryDir pageHome;
    qputenv("XDG_DATA_HOME", pageHome.filePath(u"data"_s).toLocal8Bit());
    if (cover)
        return compareOnboardingPage(onboardingPageAddress(), rounds, parser.value(baselineOption));

    WebHostServer host(WebHostServer::builtCertificate(), WebHostServer::builtKey());
    if (host.listen() == 0)
        return 2;
    const QString address =
        u"https://"_s + host.host() + u"/wellness/terms.php?appname=Brisvale&lang=en&iOS"_s;
    const QString appSide = u"AppWebView"_s;

    QMap<QString, QList<double>> times;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &view : {appSide, u"BareWebView"_s}) {
            QTemporaryDir home; // fresh caches and profile for every process
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"HOME"_s, home.path());
            environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
            environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {u"--show"_s, view, address});
            // The page comes from this process, so its event loop turns while the child waits.
            QElapsedTimer waited;
            waited.start();
            while (child.state() != QProcess::NotRunning && waited.elapsed() < 90'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            bool ok = false;
            // The figure is the last line; the app's console lines come before it.
            const QString output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
            const double ms = output.section(u'\n', -1).toDouble(&ok);
            if (!ok || child.exitCode() != 0) {
                std::fprintf(stderr, "%s: no first paint (exit %d): %s\n", qPrintable(view),
                             child.exitCode(), qPrintable(output));
                return 1;
            }
            times[view].append(ms);
        }
    }
    const double app = median(times.value(appSide));
    const double bare = median(times.value(u"BareWebView"_s));
    std::printf("ask to first paint, median of %d: app web view %.1f ms, bare WebEngineView "
                "%.1f ms, ratio %.2f (goal at most 1.2)\n",
                rounds, app, bare, app / bare);
    return app / bare <= 1.2 ? 0 : 1;
}
