/*
 * Loads the language list from a server, shows it as selectable rows and turns the user's pick
 * into the app's language. viewDidLoad makes the stored choice the pending one (m_langTemp) and
 * calls loadLanguages, which builds the request address and starts fetch without awaiting it. The
 * answer goes through handleLanguagesResponse to handleAnswerObject, which stores it, replaces the
 * shared onboard data and the row list, and stores a default language when none is chosen yet.
 * selectRow only changes the pending choice; selectLang writes it to the user defaults and hands
 * it to the switcher. Alerts and the spinner are state read through signals, with spinner changes
 * posted to the GUI queue.
 */
#include "LanguagePage.h"

#include "AppInfo.h"
#include "BrisvaleConfig.h"
#include "Bundle.h"
#include "Console.h"
#include "Haptics.h"
#include "HttpClient.h"
#include "JsonAnswer.h"
#include "JsonEncoding.h"
#include "LanguageSwitcher.h"
#include "PercentEncoding.h"
#include "Queues.h"
#include "TextHelpers.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>

namespace {

// The alerts' texts, keys of the "Localizable" table.
const char *const loadFailureMessage = QT_TRANSLATE_NOOP(
    "Localizable", "Unable to load languages at the moment. Please connect to the internet.");
const char *const retryButton = QT_TRANSLATE_NOOP("Localizable", "Retry");
const char *const noChoiceMessage =
    QT_TRANSLATE_NOOP("Localizable", "Select a language to continue.");
const char *const okButton = QT_TRANSLATE_NOOP("Localizable", "OK");

// None when the value is not a list or any element fails UserDefaults::toString; an empty list
// gives an empty result rather than none.
std::optional<QStringList> textList(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant &element : value.toList()) {
        const std::optional<QString> text = UserDefaults::toString(element);
        if (!text)
            return std::nullopt;
        texts.append(*text);
    }
    return texts;
}

// The message and the button of each alert, looked up in the current language.
std::pair<QString, QString> alertTexts(LanguagePage::Alert alert)
{
    // Texts are looked up each time an alert is read, so they follow the language current at that
    // moment.
    const auto localized = [](const char *key) { return localizedText(QString::fromUtf8(key)); };
    switch (alert) {
    case LanguagePage::Alert::LoadFailure:
        return {localized(loadFailureMessage), localized(retryButton)};
    case LanguagePage::Alert::NoChoice:
        return {localized(noChoiceMessage), localized(okButton)};
    case LanguagePage::Alert::None:
        break;
    }
    // Alert::None gives two empty texts, so a cleared alert has no message or button.
    return {};
}

QVariant textOrNull(const std::optional<QString> &text)
{
    // A missing text becomes a nullptr variant rather than an empty text, so a row can tell "no
    // code" apart from an empty code.
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}

// The device's language code, none when its locale has none (the "C" locale).
std::optional<QString> deviceLanguageCode()
{
    // The default QLocale, which follows the system unless the app has set another default.
    const QLocale::Language language = QLocale().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return std::nullopt;
    return QLocale::languageToCode(language);
}

} // namespace

LanguagePage::LanguagePage(const Bundle &bundle, UserDefaults &defaults, HttpClient &client,
                           QString languageListHost, LanguageSwitcher &switcher, QObject *parent)
    : QObject(parent), m_bundle(bundle), m_defaults(defaults), m_client(client),
      m_host(std::move(languageListHost)), m_switcher(switcher)
{}

QString LanguagePage::configuredHost()
{
    return QString::fromUtf8(BrisvaleConfig::languageListHost);
}

void LanguagePage::setRootControllerFactory(std::function<QObject *()> factory)
{
    m_rootControllerFactory = std::move(factory);
}

void LanguagePage::loadStoredAnswer()
{
    const std::optional<QVariantMap> stored = m_defaults.dictionary(UserDefaultsKeys::onboardData);
    if (!stored)
        return;
    // currentOnboardData() is state shared with other code, written here and in adoptAnswer;
    // absent languages leave the row list empty.
    currentOnboardData() = OnboardData::fromDictionary(*stored);
    m_languageList = currentOnboardData().languages.value_or(QList<Language>());
    emit rowsChanged();
}

void LanguagePage::viewDidLoad()
{
    // The stored choice becomes the pending one before any answer arrives, so rows built from a
    // stored answer already mark it.
    m_langTemp = m_defaults.string(UserDefaultsKeys::selectedLanguage);
    emit rowsChanged();
    loadLanguages();
}

QString LanguagePage::requestAddressText() const
{
    const std::optional<QVariantMap> info = m_bundle.infoDictionary();
    // Falls back to "1" below when the info dictionary or its CFBundleVersion is missing.
    const std::optional<QString> buildNumber =
        info ? UserDefaults::toString(info->value(QStringLiteral("CFBundleVersion")))
             : std::nullopt;
    // Assembled as plain text and percent-encoded as a whole by requestUrl; a missing bundle
    // identifier becomes a single space.
    return QStringLiteral("https://") + m_host + QStringLiteral("/VTR/grid.php?") +
           AppInfo(m_bundle, m_defaults).webQueryString() + QStringLiteral("&appname=") +
           m_bundle.identifier().value_or(QStringLiteral(" ")) +
           QStringLiteral("&type=isLang&page=isLang&versioncode=") +
           buildNumber.value_or(QStringLiteral("1")) + QStringLiteral("&iOS");
}

std::optional<QUrl> LanguagePage::requestUrl() const
{
    const QUrl url =
        QUrl::fromEncoded(PercentEncoding::encodedForQuery(requestAddressText()), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void LanguagePage::loadLanguages()
{
    // Posted to the GUI queue, as is the hide below, so on failure they arrive in this order and
    // the spinner ends hidden.
    setSpinnerShownLater(true);
    const std::optional<QUrl> url = requestUrl();
    if (!url) {
        Console::print(QStringLiteral("invalid URL"));
        // No answer will come to take the spinner away.
        setSpinnerShownLater(false);
        return;
    }
    Console::print(QString::fromLatin1(url->toEncoded()));
    // Counts fetches whose answers have not come yet; fetch takes it down again.
    ++m_requestsRunning;
    // Not awaited: the answer arrives on a later turn of the GUI thread.
    fetch(*url);
}

QCoro::Task<> LanguagePage::fetch(QUrl url)
{
    // Turns null if the page is destroyed during the await, so nothing below touches a freed page.
    const QPointer<LanguagePage> page(this);
    HttpClient &client = m_client;
    // Awaited as a named task: g++ 12 destroys temporaries of an awaited expression twice.
    const QCoro::Task<HttpAnswer> getting = client.get(url);
    const HttpAnswer answer = co_await getting;
    // Closing the page leaves it to its answer; only a page torn down with the app is gone.
    if (page) {
        --page->m_requestsRunning;
        // JsonAnswer::decoded turns the answer into either a decoded value or an Error.
        page->handleLanguagesResponse(JsonAnswer::decoded(answer));
    }
}

void LanguagePage::handleLanguagesResponse(const std::variant<QVariant, Error> &result)
{
    // Every branch ends with the spinner hidden and answerHandled emitted, failures included.
    if (const auto *error = std::get_if<Error>(&result)) {
        showLoadFailureAlert();
        Console::print(error->localizedDescription);
    } else if (const QVariant &value = std::get<QVariant>(result);
               value.typeId() != QMetaType::QVariantMap) {
        // A JSON array or a scalar counts as a failure, just like a transport error.
        showLoadFailureAlert();
    } else {
        handleAnswerObject(value.toMap());
    }
    setSpinnerShownLater(false);
    emit answerHandled();
}

void LanguagePage::handleAnswerObject(const QVariantMap &answer)
{
    Console::print(
        QStringLiteral("JSON: ") +
        QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(answer)).toJson(QJsonDocument::Compact)));
    // A store that fails only prints; the answer is still adopted for this session.
    if (!m_defaults.setValue(UserDefaultsKeys::onboardData, answer))
        Console::print(QStringLiteral("onboardData: the answer holds a value that cannot be kept"));
    adoptAnswer(answer);
    // Missing or malformed lists become empty lists.
    m_coursesSupported =
        textList(answer.value(QStringLiteral("coursesSupported"))).value_or(QStringList());
    m_yogaSupported =
        textList(answer.value(QStringLiteral("yogaSupported"))).value_or(QStringList());
    // Only when nothing is stored yet; an existing choice is never replaced here.
    if (!m_defaults.string(UserDefaultsKeys::selectedLanguage))
        storeDefaultLanguage();
    m_langTemp = m_defaults.string(UserDefaultsKeys::selectedLanguage);
    emit rowsChanged();
}

void LanguagePage::adoptAnswer(const QVariantMap &answer)
{
    currentOnboardData() = OnboardData::fromDictionary(answer);
    m_languageList = currentOnboardData().languages.value_or(QList<Language>());
}

void LanguagePage::storeDefaultLanguage()
{
    const std::optional<QString> device = deviceLanguageCode();
    if (!device)
        return;
    const bool listed =
        std::any_of(m_languageList.cbegin(), m_languageList.cend(),
                    [&device](const Language &language) { return language.code == device; });
    // For example, a device whose language code is listed stores that code, an unlisted one stores
    // LanguageSwitcher::english, and the "C" locale stores nothing.
    m_defaults.setString(UserDefaultsKeys::selectedLanguage,
                         listed ? *device : LanguageSwitcher::english);
}

bool LanguagePage::isPending(const Language &language) const
{
    // With no pending choice, only a row without a code counts as pending.
    if (!m_langTemp)
        return !language.code;
    // The pending code is compared in the form AppInfo::listLanguageCode gives, not as stored.
    return language.code == AppInfo::listLanguageCode(*m_langTemp);
}

bool LanguagePage::isPendingRow(int row) const
{
    return row >= 0 && row < m_languageList.size() && isPending(m_languageList.at(row));
}

QVariantList LanguagePage::rows() const
{
    QVariantList rows;
    rows.reserve(m_languageList.size());
    for (const Language &language : m_languageList) {
        rows.append(QVariantMap{{QStringLiteral("code"), textOrNull(language.code)},
                                {QStringLiteral("name"), textOrNull(language.name)},
                                {QStringLiteral("selected"), isPending(language)}});
    }
    return rows;
}

int LanguagePage::selectedIndex() const
{
    const auto found =
        std::find_if(m_languageList.cbegin(), m_languageList.cend(),
                     [this](const Language &language) { return isPending(language); });
    // The first pending row, or -1 when no row is pending or the list is empty.
    return found == m_languageList.cend() ? -1 : int(found - m_languageList.cbegin());
}

void LanguagePage::selectRow(int row)
{
    if (row < 0 || row >= m_languageList.size())
        return;
    // A row without a code leaves no pending choice, so selectLang then removes the stored one and
    // shows NoChoice.
    m_langTemp = m_languageList.at(row).code;
    emit rowsChanged();
}

void LanguagePage::selectLang()
{
    // The pending choice is written or removed first and then read back, and that read decides
    // what follows.
    if (m_langTemp)
        m_defaults.setString(UserDefaultsKeys::selectedLanguage, *m_langTemp);
    else
        m_defaults.remove(UserDefaultsKeys::selectedLanguage);
    std::optional<QString> stored = m_defaults.string(UserDefaultsKeys::selectedLanguage);
    if (!stored) {
        showAlert(Alert::NoChoice);
        return;
    }
    // The sound is posted with this page as context, so it is dropped if the page is gone before
    // it runs.
    MainQueue::async([] { AudioServices::playSystemSound(AudioServices::peekSoundId); }, this);
    // When AppInfo::switcherLanguageCode gives a different spelling, that spelling replaces both
    // the local value and the stored one.
    if (const QString switcherCode = AppInfo::switcherLanguageCode(*stored);
        switcherCode != *stored) {
        stored = switcherCode;
        m_defaults.setString(UserDefaultsKeys::selectedLanguage, *stored);
    }
    const bool known = LanguageSwitcher::knownLanguages().contains(*stored);
    // Prints "nil" for an unknown code, yet the switcher is still called with whatever
    // knownLanguage returns.
    Console::print(known ? *stored : QStringLiteral("nil"));
    m_switcher.setLanguage(LanguageSwitcher::knownLanguage(*stored), m_rootControllerFactory);
}

void LanguagePage::alertButtonTapped()
{
    // Kept before the alert is cleared, so a retry follows only a LoadFailure alert.
    const Alert tapped = m_alert;
    showAlert(Alert::None);
    if (tapped == Alert::LoadFailure)
        loadLanguages();
}

void LanguagePage::close()
{
    // Blocks later alerts and spinners; a fetch already running is still handled when it answers.
    m_closed = true;
    if (m_alert != Alert::None)
        showAlert(Alert::None);
    setSpinnerShownLater(false);
}

void LanguagePage::showLoadFailureAlert()
{
    // With rows there is something to choose from; a closed page has no one to ask.
    if (m_languageList.isEmpty() && !m_closed)
        showAlert(Alert::LoadFailure);
}

void LanguagePage::showAlert(Alert alert)
{
    m_alert = alert;
    emit alertChanged();
}

QString LanguagePage::alertTitle() const
{
    // The title is empty only while no alert is shown.
    return m_alert == Alert::None ? QString() : AppInfo(m_bundle, m_defaults).appDisplayName();
}

QString LanguagePage::alertMessage() const
{
    return alertTexts(m_alert).first;
}

QString LanguagePage::alertButton() const
{
    return alertTexts(m_alert).second;
}

QColor LanguagePage::themeColor() const
{
    const qint64 color = AppInfo(m_bundle, m_defaults).storedThemeColor();
    // The colour is packed as 0xRRGGBB: 0x3366CC gives red 0x33, green 0x66 and blue 0xCC, and any
    // bits above the lowest 24 are ignored.
    return QColor::fromRgb(int((color >> 16) & 0xFF), int((color >> 8) & 0xFF), int(color & 0xFF));
}

void LanguagePage::setSpinnerShownLater(bool shown)
{
    // The value is settled when the queued call runs, not when it is asked for, so requests for a
    // state that already holds emit nothing.
    MainQueue::async(
        [this, shown] {
            // A spinner asked for just before the page closed does not come back.
            const bool show = shown && !m_closed;
            if (m_spinnerShown == show)
                return;
            m_spinnerShown = show;
            emit spinnerShownChanged();
        },
        this);
}
