#pragma once

#include "Error.h"
#include "OnboardData.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

class Bundle;
class HttpClient;
class LanguageSwitcher;
class UserDefaults;

// What the language page shows and does, without its window: the list from the language-list
// host (the stored answer first, then the fresh one), the pending choice, the spinner, the alert
// that is up, and the taps. The screen binds to its properties and calls its actions; it lives as
// long as the page is presented, and after that until the answer to its request has come.
class LanguagePage : public QObject {
    Q_OBJECT
    // One entry a row, in the list's order: "code" (a text, or null), "name" (a text, or null) and
    // "selected" (whether its radio button is on).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The first row marked as the pending choice, or -1.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY rowsChanged)
    Q_PROPERTY(bool spinnerShown READ spinnerShown NOTIFY spinnerShownChanged)
    Q_PROPERTY(Alert alert READ alert NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(QString alertButton READ alertButton NOTIFY alertChanged)
    // The stored theme colour: the confirming button's backdrop and the radio buttons.
    Q_PROPERTY(QColor themeColor READ themeColor CONSTANT)

public:
    enum class Alert { None, LoadFailure, NoChoice };
    Q_ENUM(Alert)

    LanguagePage(const Bundle &bundle, UserDefaults &defaults, HttpClient &client,
                 QString languageListHost, LanguageSwitcher &switcher, QObject *parent = nullptr);

    // The build's language-list host: a host text with its port, without a scheme.
    static QString configuredHost();

    // How the page is made for its sheet: the stored answer, when there is one, fills the list
    // before the fresh one arrives.
    void loadStoredAnswer();
    // The page came on screen: the stored choice becomes the pending one and the list is asked
    // for.
    Q_INVOKABLE void viewDidLoad();
    // Shows the spinner and asks for the list; also what "Retry" does.
    Q_INVOKABLE void loadLanguages();
    Q_INVOKABLE void selectRow(int row);
    // The confirming button: stores the pending choice and switches the interface to it.
    Q_INVOKABLE void selectLang();
    // The alert's one button: it closes the alert; the load failure's "Retry" loads again.
    Q_INVOKABLE void alertButtonTapped();
    // The person closed the page: the spinner and the alert go, and no alert comes up again. A
    // request that runs is not ended: its answer is still stored when it comes.
    Q_INVOKABLE void close();
    // Whether a request for the list has not been answered yet.
    bool isLoading() const { return m_requestsRunning > 0; }

    // Made by the storyboard layer: the root view controller that every window gets after a
    // switch.
    void setRootControllerFactory(std::function<QObject *()> factory);

    // The full address text of the list request, before percent-encoding.
    QString requestAddressText() const;
    std::optional<QUrl> requestUrl() const;

    QVariantList rows() const;
    int selectedIndex() const;
    bool spinnerShown() const { return m_spinnerShown; }
    Alert alert() const { return m_alert; }
    QString alertTitle() const;
    QString alertMessage() const;
    QString alertButton() const;
    QColor themeColor() const;

    const QList<Language> &languageList() const { return m_languageList; }
    // Whether the row's radio button is on: its code is the pending choice.
    bool isPendingRow(int row) const;
    std::optional<QString> pendingCode() const { return m_langTemp; }
    std::optional<QStringList> coursesSupported() const { return m_coursesSupported; }
    std::optional<QStringList> yogaSupported() const { return m_yogaSupported; }

signals:
    void rowsChanged();
    void spinnerShownChanged();
    void alertChanged();
    // An answer was handled, good or bad (the spinner goes on the next turn).
    void answerHandled();

private:
    QCoro::Task<> fetch(QUrl url);
    void handleLanguagesResponse(const std::variant<QVariant, Error> &result);
    void handleAnswerObject(const QVariantMap &answer);
    void storeDefaultLanguage();
    void adoptAnswer(const QVariantMap &answer);
    bool isPending(const Language &language) const;
    void setSpinnerShownLater(bool shown);
    void showAlert(Alert alert);
    void showLoadFailureAlert();

    const Bundle &m_bundle;
    UserDefaults &m_defaults;
    HttpClient &m_client;
    QString m_host;
    LanguageSwitcher &m_switcher;
    std::function<QObject *()> m_rootControllerFactory;

    QList<Language> m_languageList;
    std::optional<QString> m_langTemp;
    std::optional<QStringList> m_coursesSupported;
    std::optional<QStringList> m_yogaSupported;
    bool m_spinnerShown = false;
    Alert m_alert = Alert::None;
    int m_requestsRunning = 0;
    bool m_closed = false;
};
