/*
 * Makes one QML singleton holding a persistent web profile; create returns the same instance on
 * every call, passed through ownedByProcess, and the constructor roots the profile's storage and
 * cache in the app's data location.
 */
#include "WebPages.h"

#include "OwnedByProcess.h"

#include <QQuickWebEngineProfile>
#include <QStandardPaths>

WebPages *WebPages::create(QQmlEngine *, QJSEngine *)
{
    // Every window's pages share the profile.
    static WebPages *instance = new WebPages;
    return ownedByProcess(instance);
}

WebPages::WebPages() : m_profile(new QQuickWebEngineProfile(this))
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_profile->setStorageName(QStringLiteral("Pages"));
    m_profile->setOffTheRecord(false);
    m_profile->setPersistentStoragePath(data + QStringLiteral("/WebPages"));
    m_profile->setCachePath(data + QStringLiteral("/WebPages/Cache"));
}
