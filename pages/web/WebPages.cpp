#include "WebPages.h"

#include <QJSEngine>
#include <QQuickWebEngineProfile>
#include <QStandardPaths>

WebPages *WebPages::create(QQmlEngine *, QJSEngine *)
{
    static WebPages *instance = new WebPages;
    // The process owns it, not any one engine: every window's pages share the profile.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

WebPages::WebPages() : m_profile(new QQuickWebEngineProfile(this))
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_profile->setStorageName(QStringLiteral("Pages"));
    m_profile->setOffTheRecord(false);
    m_profile->setPersistentStoragePath(data + QStringLiteral("/WebPages"));
    m_profile->setCachePath(data + QStringLiteral("/WebPages/Cache"));
}
