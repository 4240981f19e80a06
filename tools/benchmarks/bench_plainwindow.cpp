// A plain Qt Quick window of the app's size, without WebEngine: the floor that bench_mainscreen
// compares the app's cold start with. Prints its first-frame line (ColdStart) and quits.

#include "ColdStart.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    ColdStart::loadPlainWindow(engine);
    return ColdStart::runToFirstFrame(engine, 0);
}
