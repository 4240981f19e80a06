#pragma once

#include <QImage>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QUrl>

#include <memory>

// One piece of the app, made from a test's QML scene, in a real window of the phone's size,
// driven by mouse events the way a user's taps and drags arrive.
class ScreenFixture {
public:
    static constexpr int windowWidth = 390;
    static constexpr int windowHeight = 844;

    // The scene is a file name without ".qml" under Brisvale.ScreenScenes (tests/screens/scenes,
    // and its Widgets and Ui modules); its root is an Item, which fills the window.
    explicit ScreenFixture(const QString &scene);
    // A scene of another test module, by its full address.
    explicit ScreenFixture(const QUrl &sceneUrl);
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    bool isReady() const { return m_root != nullptr; }
    QString errors() const { return m_errors; }
    QQuickWindow &window() { return m_window; }
    QQuickItem *root() const { return m_root; }
    // Gives the window, and the piece filling it, another size, as a person dragging its edge
    // would; returns once the window has laid out at that size.
    void resize(QSize size);

    // The item with this object name anywhere in the window, also inside presentations.
    QQuickItem *find(const QString &objectName) const;
    QObject *findObject(const QString &objectName) const;
    // The same search under any item, also one of another window.
    static QQuickItem *findUnder(QQuickItem *root, const QString &objectName);

    // The centre of an item in window coordinates.
    static QPointF centreOf(const QQuickItem *item);

    void tap(const QQuickItem *item);
    void tapAt(QPointF point);
    // Press at `from`, move by `distance` in small steps, release.
    void drag(QPointF from, QPointF distance);

    QImage grab();

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QQuickItem *m_root = nullptr;
    QString m_errors;
};
