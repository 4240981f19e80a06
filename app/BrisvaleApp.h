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

    int run();

private:
    QGuiApplication m_application;
    AppDelegate m_delegate;
    QQmlApplicationEngine m_engine;
};
