#pragma once

#include "AppData.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>
#include <QVariantList>

// The settings tab's decisions: its five rows (icon, title, whether the row takes taps), what a
// row does, the terms and privacy sheets' flags and addresses, and the version line. The rows are
// made anew whenever a flag changes, so the terms and privacy rows are disabled exactly while
// their own sheets are up.
class SettingsTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppData *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool isTermsOfUseSheetPresented READ isTermsOfUseSheetPresented WRITE
                   setIsTermsOfUseSheetPresented NOTIFY isTermsOfUseSheetPresentedChanged)
    Q_PROPERTY(bool isPrivacyPolicySheetPresented READ isPrivacyPolicySheetPresented WRITE
                   setIsPrivacyPolicySheetPresented NOTIFY isPrivacyPolicySheetPresentedChanged)
    // Each row: {image (an SF Symbol name), title (shown as it is), isDisabled}, top to bottom.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    enum Row { Preferences, RateUs, TellAFriend, TermsOfUse, PrivacyPolicy };
    Q_ENUM(Row)

    explicit SettingsTabState(QObject *parent = nullptr) : QObject(parent) {}

    AppData *viewModel() const { return m_viewModel; }
    void setViewModel(AppData *viewModel);
    bool isTermsOfUseSheetPresented() const { return m_isTermsOfUseSheetPresented; }
    void setIsTermsOfUseSheetPresented(bool presented);
    bool isPrivacyPolicySheetPresented() const { return m_isPrivacyPolicySheetPresented; }
    void setIsPrivacyPolicySheetPresented(bool presented);
    QVariantList rows() const;
    QString versionLine() const;

    // What a tap on `row` does once its haptic has been given: toggle the preferences sheet's
    // flag, ask the desktop to open the store's review page, show the share sheet from the active
    // window's root, or toggle the terms or privacy sheet's flag.
    Q_INVOKABLE void performAction(int row);
    // The pages' addresses as they are now (the appearance may have changed since the last
    // showing).
    Q_INVOKABLE QString termsAddress() const;
    Q_INVOKABLE QString privacyAddress() const;

signals:
    void viewModelChanged();
    void isTermsOfUseSheetPresentedChanged();
    void isPrivacyPolicySheetPresentedChanged();
    void rowsChanged();

private:
    QPointer<AppData> m_viewModel;
    bool m_isTermsOfUseSheetPresented = false;
    bool m_isPrivacyPolicySheetPresented = false;
};
