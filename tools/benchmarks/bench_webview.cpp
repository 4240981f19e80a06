// Time from asking to show a page to its first paint: the app's web view (made lazily, with the
// app's profile, link decisions and certificate pinning) beside a bare WebEngineView loading the
// same page, each in fresh processes, alternately. With --onboarding-cover, the onboarding cover
// coming up with the app's own page in its host beside a bare WebEngineView loading the same page
// file. Run under xvfb-run; as root, with QTWEBENGINE_DISABLE_SANDBOX=1 (see README.md).

#include "AppInfo.h"
#include "Bundle.h"
#include "PercentEncoding.h"
#include "PreferencesViewController.h"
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

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Brisvale_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;

namespace {

const QString coverScene = u"OnboardingCover"_s;

// The web view that shows the scene's page once it has been asked for: the bare and app views'
// own, or the one the page host in the cover puts into its place.
QObject *webViewOf(const QString &view, QQuickItem *scene, QQuickWindow &window)
{
    if (view != coverScene)
        return scene->findChild<QObject *>(u"webEngineView"_s);
    // The cover lives in the window's overlay, beside the scene.
    QList<QQuickItem *> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (auto *host = qobject_cast<ViewControllerHost *>(item);
            host != nullptr && host->objectName() == u"onboardingHost") {
            auto *page = qobject_cast<PreferencesViewController *>(host->viewController());
            return page != nullptr ? page->webView() : nullptr;
        }
        pending.append(item->childItems());
    }
    return nullptr;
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

// One process: shows `address` with the scene `view` ("AppWebView" or "BareWebView"), or brings
// up the "OnboardingCover" with the page its host loads, and prints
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
        if (view == coverScene)
            scene->setProperty("shown", true);
        else
            scene->setProperty("address", address);
        // The page has painted at the first frame swapped once its load has finished.
        auto *poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&, view] {
            // The cover's page host makes its web view when the cover's content is made.
            QObject *web = webViewOf(view, scene.get(), window);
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--show") == 0)
        return showOnce(argc, argv, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));

    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption roundsOption(u"rounds"_s, u"Rounds of each side (default 7)."_s,
                                          u"N"_s, u"7"_s);
    parser.addOption(roundsOption);
    const QCommandLineOption coverOption(
        u"onboarding-cover"_s,
        u"The onboarding cover with the app's page beside a bare view of the page file."_s);
    parser.addOption(coverOption);
    parser.process(application);
    const bool cover = parser.isSet(coverOption);
    // The bare view's copy of the page file lives as long as the run, in a home of its own.
    QTemporaryDir pageHome;
    qputenv("XDG_DATA_HOME", pageHome.filePath(u"data"_s).toLocal8Bit());

    WebHostServer host(WebHostServer::builtCertificate(), WebHostServer::builtKey());
    if (host.listen() == 0)
        return 2;
    const QString address =
        cover ? onboardingPageAddress()
              : u"https://"_s + host.host() + u"/wellness/terms.php?appname=Brisvale&lang=en&iOS"_s;
    const QString appSide = cover ? coverScene : u"AppWebView"_s;

    QMap<QString, QList<double>> times;
    const int rounds = parser.value(roundsOption).toInt();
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
    std::printf("ask to first paint, median of %d: %s %.1f ms, bare WebEngineView "
                "%.1f ms, ratio %.2f (goal at most 1.2)\n",
                rounds, cover ? "onboarding cover with the app's page" : "app web view", app, bare,
                app / bare);
    return app / bare <= 1.2 ? 0 : 1;
}
