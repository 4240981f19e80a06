#include "AppDriver.h"

#include "Console.h"
#include "ObjectSearch.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

bool isReallyVisible(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it != nullptr; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0.01)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

QQuickItem *search(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName && isReallyVisible(root))
        return root;
    if (isClosedToSearch(root))
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = search(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

AppDriver::AppDriver(QQuickWindow &window) : m_window(window) {}

void AppDriver::fail(const QString &what)
{
    Console::print(QStringLiteral("e2e: ") + what);
}

QQuickItem *AppDriver::findVisible(const QString &objectName) const
{
    // From the window's root item, so that popups in its overlay are searched too.
    QQuickItem *root = m_window.contentItem();
    while (root->parentItem() != nullptr)
        root = root->parentItem();
    return search(root, objectName);
}

QObject *AppDriver::findObject(const QString &objectName) const
{
    QQuickItem *root = m_window.contentItem();
    while (root->parentItem() != nullptr)
        root = root->parentItem();
    if (QObject *found = findNamedObject(root, objectName))
        return found;
    return m_window.findChild<QObject *>(objectName);
}

bool AppDriver::waitForAlert(const QString &objectName, int timeoutMs)
{
    const bool shown = waitUntil(
        [&] {
            const QObject *alert = findObject(objectName);
            return alert != nullptr && alert->property("isShown").toBool();
        },
        QStringLiteral("the alert ") + objectName, timeoutMs);
    QTest::qWait(400);
    return shown;
}

bool AppDriver::isShown(const QString &objectName) const
{
    return findVisible(objectName) != nullptr;
}

QQuickItem *AppDriver::waitForItem(const QString &objectName, int timeoutMs)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = findVisible(objectName)) != nullptr; }, timeoutMs)) {
        fail(QStringLiteral("nothing named %1 came on screen").arg(objectName));
        return nullptr;
    }
    // Let running transitions settle, so a tap lands where the item ends up.
    QTest::qWait(400);
    return findVisible(objectName);
}

bool AppDriver::waitUntil(const std::function<bool()> &condition, const QString &what,
                          int timeoutMs)
{
    if (QTest::qWaitFor(condition, timeoutMs))
        return true;
    fail(QStringLiteral("timed out waiting for ") + what);
    return false;
}

bool AppDriver::tap(const QString &objectName)
{
    QQuickItem *item = waitForItem(objectName);
    return item != nullptr && tapAt(item, QPointF(item->width() / 2, item->height() / 2));
}

bool AppDriver::tapAt(QQuickItem *item, QPointF pointInItem)
{
    const QPoint scenePoint = item->mapToScene(pointInItem).toPoint();
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, scenePoint);
    QTest::qWait(100);
    return true;
}

bool AppDriver::drag(QQuickItem *item, QPointF from, QPointF to)
{
    const QPoint start = item->mapToScene(from).toPoint();
    const QPoint end = item->mapToScene(to).toPoint();
    QTest::mousePress(&m_window, Qt::LeftButton, {}, start);
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(&m_window, start + (end - start) * i / steps, 16);
    }
    QTest::mouseRelease(&m_window, Qt::LeftButton, {}, end, 16);
    QTest::qWait(100);
    return true;
}
