// The least a program needs to show a page, the floor of bench_webview --onboarding-cover: Qt
// Quick, WebEngine with its defaults and one view of the address given as the argument. Prints
// ColdStart's line at the first frame swapped after the page has loaded, and quits.

#include "ColdStart.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtWebEngine\n"
                    "Window { width: 390; height: 844; visible: true\n"
                    "    WebEngineView { anchors.fill: parent; "
                    "url: \"" +
                    QCoreApplication::arguments().value(1).toUtf8() + "\" }\n}\n");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window == nullptr)
        return 2;
    // The view is the window's one item: nothing needs looking for.
    return ColdStart::runToPagePainted(
        *window, [window]() -> QObject * { return window->contentItem()->childItems().value(0); });
}
