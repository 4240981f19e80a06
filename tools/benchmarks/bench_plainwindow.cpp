// A plain Qt Quick window of the app's size, without WebEngine: the floor that bench_mainscreen
// compares the app's cold start with. Prints its first-frame line (ColdStart) and quits.

#include "ColdStart.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { width: 390; height: 844; visible: true\n"
                    "    Rectangle { anchors.fill: parent; color: \"white\" } }\n");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window == nullptr)
        return 2;
    ColdStart::reportFirstFrame(*window, 0);
    return QGuiApplication::exec();
}
