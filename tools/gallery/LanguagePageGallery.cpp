/*
 * Shows the language page against its own language-list host. The constructor starts that host and
 * registers a factory that hands each new LanguageViewController the current m_pageHost. So
 * showLanguagePage must set the host and the list's answer before it instantiates the page.
 * switchLanguage changes the interface language and retranslates the QML engine.
 */
#include "LanguagePageGallery.h"

#include "LanguageSwitcher.h"
#include "LanguageViewController.h"
#include "Storyboard.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QQmlEngine>
#include <QQmlProperty>

LanguagePageGallery::LanguagePageGallery(QObject *parent)
    : QObject(parent), m_listHost(WebHostServer::builtCertificate(), WebHostServer::builtKey())
{
    // listen() returning 0 marks failure, which isServing() then reports.
    m_serving = m_listHost.listen() != 0;
    Storyboard::registerClass(QStringLiteral("LanguageViewController"),
                              [this] { return new LanguageViewController(m_pageHost); });
}

LanguagePageGallery::~LanguagePageGallery() = default;

void LanguagePageGallery::showLanguagePage(QQuickItem *slot, const QString &state)
{
    m_shown.reset();
    UserDefaults::standard().setString(UserDefaultsKeys::selectedLanguage, QStringLiteral("fr"));
    // Only "loading" withholds the answer; "list" and "failed" get the normal list.
    m_listHost.setLanguageListAnswer(state == QLatin1String("loading")
                                         ? LanguageListAnswer::NoAnswer
                                         : LanguageListAnswer::Normal);
    // A port nothing listens at: the request fails at once.
    m_pageHost =
        state == QLatin1String("failed") ? QStringLiteral("127.0.0.1:9") : m_listHost.host();
    // Instantiated only after m_pageHost is set, since the registered factory reads it at this
    // moment.
    m_shown.reset(Storyboard::main(qmlEngine(slot))
                      .instantiateViewController(QStringLiteral("LanguageViewController")));
    auto *page = qobject_cast<LanguageViewController *>(m_shown.get());
    if (page == nullptr)
        return;
    page->closeFlag = false;
    QQuickItem *view = page->view();
    view->setParentItem(slot);
    QQmlProperty(view, QStringLiteral("anchors.fill")).write(QVariant::fromValue(slot));
}

void LanguagePageGallery::closeLanguagePage()
{
    m_shown.reset();
}

void LanguagePageGallery::switchLanguage(QQuickItem *item, const QString &code)
{
    LanguageSwitcher::shared().setLanguage(code);
    // Without a QML engine for `item`, only the language switches.
    if (QQmlEngine *engine = qmlEngine(item))
        engine->retranslate();
}
