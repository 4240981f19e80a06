// A plain Qt Quick window of the app's size: the floor that bench_mainscreen compares the app's
// cold start with. Prints its first-frame line (ColdStart) and quits. Built twice: without
// WebEngine, and with WebEngine linked and initialised as an app that shows pages from launch
// would have it. Given a picture file as its argument, shows that picture and a line of text.

#include "ColdStart.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#ifdef BRISVALE_PLAIN_WINDOW_WITH_WEBENGINE
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

int main(int argc, char *argv[])
{
#ifdef BRISVALE_PLAIN_WINDOW_WITH_WEBENGINE
    QtWebEngineQuick::initialize();
#endif
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    ColdStart::loadPlainWindow(engine, QCoreApplication::arguments().value(1));
    return ColdStart::runToFirstFrame(engine, 0);
}
