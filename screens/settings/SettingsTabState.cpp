/*
 * Builds the settings rows as maps the QML reads by key and turns a tapped row's position into its
 * action. A row's position is its Row value. The terms and privacy flags both toggle their sheets
 * and disable their own rows. The version line and page addresses come from
 * SettingsLinks::current() on every call, not from stored copies.
 */
#include "SettingsTabState.h"

#include "ActivityViewController.h"
#include "SettingsLinks.h"
#include "UrlOpening.h"

#include <QVariantMap>

namespace {

// The keys are the names the QML delegate reads; every image and title passed here is a plain
// ASCII literal.
QVariantMap row(const char *image, const char *title, bool isDisabled)
{
    return {{QStringLiteral("image"), QString::fromLatin1(image)},
            {QStringLiteral("title"), QString::fromLatin1(title)},
            {QStringLiteral("isDisabled"), isDisabled}};
}

} // namespace

void SettingsTabState::setViewModel(AppData *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void SettingsTabState::setIsTermsOfUseSheetPresented(bool presented)
{
    if (m_isTermsOfUseSheetPresented == presented)
        return;
    m_isTermsOfUseSheetPresented = presented;
    emit isTermsOfUseSheetPresentedChanged();
    // The terms row's isDisabled is read from this flag, so without rowsChanged the row would keep
    // its old state.
    emit rowsChanged();
}

void SettingsTabState::setIsPrivacyPolicySheetPresented(bool presented)
{
    if (m_isPrivacyPolicySheetPresented == presented)
        return;
    m_isPrivacyPolicySheetPresented = presented;
    emit isPrivacyPolicySheetPresentedChanged();
    emit rowsChanged();
}

QVariantList SettingsTabState::rows() const
{
    // The order must follow the Row enum, because performAction receives a row's position in this
    // list.
    return {
        row("pencil", "Preferences", false),
        row("star", "Rate Us", false),
        row("paperplane", "Tell a friend", false),
        row("doc.on.doc", "Terms of use", m_isTermsOfUseSheetPresented),
        row("lock.doc", "Privacy Policy", m_isPrivacyPolicySheetPresented),
    };
}

QString SettingsTabState::versionLine() const
{
    return SettingsLinks::current().versionLine();
}

void SettingsTabState::performAction(int row)
{
    switch (row) {
    case Preferences:
        // Without a view model a Preferences tap does nothing.
        if (m_viewModel != nullptr)
            m_viewModel->setShowChangePrefLegacy(!m_viewModel->showChangePrefLegacy());
        break;
    case RateUs:
        SettingsLinks::current().rateApp(UrlOpening::opener());
        break;
    case TellAFriend:
        // When there is no text to share, no share sheet is shown.
        if (const std::optional<QString> text = SettingsLinks::current().textToShare())
            ActivityViewController::presentFromActiveWindow(*text);
        break;
    case TermsOfUse:
        setIsTermsOfUseSheetPresented(!m_isTermsOfUseSheetPresented);
        break;
    case PrivacyPolicy:
        setIsPrivacyPolicySheetPresented(!m_isPrivacyPolicySheetPresented);
        break;
    // Any number outside the five rows is ignored.
    default:
        break;
    }
}

QString SettingsTabState::termsAddress() const
{
    return SettingsLinks::current().termsAddress();
}

QString SettingsTabState::privacyAddress() const
{
    return SettingsLinks::current().privacyAddress();
}
