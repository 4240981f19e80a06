// Time from asking to show a page to its first paint: the app's web view (made lazily, with the
// app's profile, link decisions and certificate pinning) beside a bare WebEngineView loading the
// same page, each in fresh processes, alternately. Run under xvfb-run; as root, with
// QTWEBENGINE_DISABLE_SANDBOX=1 (see README.md).

#include "WebHostServer.h"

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
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Brisvale_PagesPlugin)

using namespace Qt::StringLiterals;

namespace {

// One process: shows `address` with the scene `view` ("AppWebView" or "BareWebView") and prints
// the milliseconds from the ask to the first frame swapped after the page finished loading.
int showOnce(int argc, char **argv, const QString &view, const QString &address)
{
    QtWebEngineQuick::initialize();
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
        QObject *web = scene->findChild<QObject *>(u"webEngineView"_s);
        if (web == nullptr) {
            QCoreApplication::exit(2);
            return;
        }
        // The page has painted at the first frame swapped once its load has finished.
        auto *poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&loaded, &window, web] {
            if (!loaded && !web->property("loading").toBool() &&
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
    parser.process(application);

    WebHostServer host(WebHostServer::builtCertificate(), WebHostServer::builtKey());
    if (host.listen() == 0)
        return 2;
    const QString address =
        u"https://"_s + host.host() + u"/wellness/terms.php?appname=Brisvale&lang=en&iOS"_s;

    QMap<QString, QList<double>> times;
    const int rounds = parser.value(roundsOption).toInt();
    for (int round = 0; round < rounds; ++round) {
        for (const QString &view : {u"AppWebView"_s, u"BareWebView"_s}) {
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
    const double app = median(times.value(u"AppWebView"_s));
    const double bare = median(times.value(u"BareWebView"_s));
    std::printf("ask to first paint, median of %d: app web view %.1f ms, bare WebEngineView "
                "%.1f ms, ratio %.2f (goal at most 1.2)\n",
                rounds, app, bare, app / bare);
    return app / bare <= 1.2 ? 0 : 1;
}
