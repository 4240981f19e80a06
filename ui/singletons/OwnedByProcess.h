#pragma once

#include <QJSEngine>
#include <QObject>

// Every QML singleton of an app-wide object hands out the one object of the process, made on its
// first use and kept until the process ends. The process owns it, not any one engine: an engine
// that goes away (each test window has its own) leaves it to the next.
template <typename T> T *ownedByProcess(T *object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
