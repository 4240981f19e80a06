#pragma once

#include <QPointF>
#include <QString>

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;
class QVariant;

// Drives the app's window as a person would: finds what is on screen by object name, taps it,
// drags across it, and waits for the screen to change. Every failure is printed as one
// "e2e: ..." line, so the process that started the app can tell what went wrong.
class AppDriver {
public:
    explicit AppDriver(QQuickWindow &window);

    // The visible item named `objectName`, waiting up to `timeoutMs` for it to appear.
    QQuickItem *waitForItem(const QString &objectName, int timeoutMs = 10000);
    bool waitUntil(const std::function<bool()> &condition, const QString &what,
                   int timeoutMs = 10000);
    bool isShown(const QString &objectName) const;
    // Any object named `objectName` in the window, visible or not (popups, non-visual helpers).
    QObject *findObject(const QString &objectName) const;
    // Waits for the alert named `objectName` to be up.
    bool waitForAlert(const QString &objectName, int timeoutMs = 10000);

    bool tap(const QString &objectName);
    bool tapAt(QQuickItem *item, QPointF pointInItem);
    bool drag(QQuickItem *item, QPointF from, QPointF to);

    static void fail(const QString &what);

private:
    QQuickItem *findVisible(const QString &objectName) const;

    QQuickWindow &m_window;
};
