/*
 * Builds a QML scene in its own engine, parents its root item to a phone-sized window, and drives
 * it with synthetic mouse events. When the scene cannot be created, m_root stays null and the
 * component's errors are kept. A window that never shows keeps the root but records an error. Each
 * pointer action first waits for the window to polish, so positions come from laid-out items.
 */
#include "ScreenFixture.h"

#include "ObjectSearch.h"

#include <QQmlComponent>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <cmath>

ScreenFixture::ScreenFixture(const QString &scene)
    : ScreenFixture(
          QUrl(QStringLiteral("qrc:/Brisvale/ScreenScenes/") + scene + QStringLiteral(".qml")))
{}

ScreenFixture::ScreenFixture(const QUrl &sceneUrl)
{
    // Scene modules are resolved from the resource root.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_window.resize(windowWidth, windowHeight);
    m_window.setColor(Qt::white);
    QQmlComponent component(&m_engine, sceneUrl);
    // The component creates the root without a parent, and the fixture deletes it in its
    // destructor; a root that is not a QQuickItem counts as a failure.
    m_root = qobject_cast<QQuickItem *>(component.create());
    if (m_root == nullptr) {
        m_errors = component.errorString();
        return;
    }
    // Parenting to the content item puts the scene in the window, and nothing anchors it there, so
    // its size is set explicitly.
    m_root->setParentItem(m_window.contentItem());
    m_root->setSize(QSizeF(windowWidth, windowHeight));
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        m_errors = QStringLiteral("the window was never shown");
}

ScreenFixture::~ScreenFixture()
{
    delete m_root;
}

void ScreenFixture::resize(QSize size)
{
    m_window.resize(size);
    // Assumes a ready fixture, because m_root is dereferenced here.
    m_root->setSize(size);
    // The window reports the size it asked for at once; its items take it when the display
    // answers.
    QTRY_COMPARE(m_window.contentItem()->size(), QSizeF(size));
    QQuickTest::qWaitForPolish(&m_window);
}

QQuickItem *ScreenFixture::find(const QString &objectName) const
{
    return qobject_cast<QQuickItem *>(findObject(objectName));
}

QObject *ScreenFixture::findObject(const QString &objectName) const
{
    return findNamedObject(m_window.contentItem(), objectName);
}

QQuickItem *ScreenFixture::findUnder(QQuickItem *root, const QString &objectName)
{
    return qobject_cast<QQuickItem *>(findNamedObject(root, objectName));
}

QPointF ScreenFixture::centreOf(const QQuickItem *item)
{
    // For example, a 100 x 40 item placed at scene position (10, 20) has its centre at (60, 40).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void ScreenFixture::tap(const QQuickItem *item)
{
    // Layouts place what just became visible when the window polishes; a finger aims at what is
    // on screen.
    QQuickTest::qWaitForPolish(&m_window);
    tapAt(centreOf(item));
}

void ScreenFixture::tapAt(QPointF point)
{
    QQuickTest::qWaitForPolish(&m_window);
    // toPoint rounds the point to whole pixels.
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, point.toPoint());
}

void ScreenFixture::drag(QPointF from, QPointF distance)
{
    // The drag is twelve moves 10 ms apart, so handlers see a drag of about 120 ms rather than a
    // jump; from (0, 0) by (120, 0), each step moves 10 pixels.
    constexpr int steps = 12;
    QQuickTest::qWaitForPolish(&m_window);
    QTest::mousePress(&m_window, Qt::LeftButton, {}, from.toPoint());
    for (int step = 1; step <= steps; ++step) {
        QTest::qWait(10);
        QTest::mouseMove(&m_window, (from + distance * step / steps).toPoint());
    }
    // The release is at the exact end point, not at the last rounded step.
    QTest::mouseRelease(&m_window, Qt::LeftButton, {}, (from + distance).toPoint());
}

QImage ScreenFixture::grab()
{
    return m_window.grabWindow();
}
