#pragma once

#include "ImagePairModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

// The result screen filling a phone-sized window (390 x 844) and showing a pair, for the
// benchmarks of that screen. The window is not shown yet.
class ResultScreenWindow {
public:
    explicit ResultScreenWindow(const ImagePairModel &pair);

    // Null when the scene could not be made; the reason has been printed.
    QQuickItem *root() const { return m_root.get(); }
    QQuickWindow &window() { return m_window; }
    // Both pictures are decoded and on their Image items.
    bool picturesReady() const;

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

// Lets the event loop run until `done` holds or `limit` milliseconds have passed.
bool waitUntil(const std::function<bool()> &done, int limit);
