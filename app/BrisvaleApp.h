#pragma once

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include "AppDelegate.h"

// The process: the application object, the delegate that runs the launch sequence, and the
// window whose content is built from the screens. AppData is made by the first screen that asks
// for it, after the launch sequence.
class BrisvaleApp {
public:
    BrisvaleApp(int &argc, char **argv);

    // Runs the launch sequence and builds the window; false when the window could not be made.
    bool start();
    // start(), then the event loop until the app quits.
    int run();

    QQmlApplicationEngine &engine() { return m_engine; }

private:
    QGuiApplication m_application;
    AppDelegate m_delegate;
    QQmlApplicationEngine m_engine;
};
