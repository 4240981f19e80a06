#pragma once

#include "HttpClient.h"
#include "KitViews.h"
#include "LanguagePage.h"
#include "SpinnerViewController.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// The language page: the languages from the language-list host in a table with a radio button a
// row, the confirming button on its backing view, and the close icon and button. What it shows
// and does is decided by its LanguagePage; the controller puts that on the storyboard scene
// "LanguageViewController": the rows into the table's cells, the spinner of its base class, the
// alerts, and the taps back to the page.
class LanguageViewController : public SViewController {
    Q_OBJECT

public:
    // Each page asks `languageListHost` (a host text with its port) through a client of its own.
    explicit LanguageViewController(QString languageListHost = LanguagePage::configuredHost(),
                                    QObject *parent = nullptr);
    // A request still running outlives the page: its answer is stored when it comes.
    ~LanguageViewController() override;

    // True hides the close button and icon: a page not shown by its representable has no way
    // to be closed.
    bool closeFlag = true;

    LanguagePage &page() { return *m_page; }

    QQuickItem *languageTable() const { return m_languageTable; }
    QQuickItem *closeBtn() const { return m_closeBtn; }
    StandardView *buttonBack() const { return m_buttonBack; }
    QQuickItem *closeImg() const { return m_closeImg; }

    // The root view controller that every window gets after a switch: the storyboard's initial
    // one, made on this page's engine.
    QObject *makeRootViewController() const;

public slots:
    // Closes the page's sheet, also while the spinner or an alert is up; Escape does the same
    // wherever the close button is shown.
    void close();
    void selectLang();
    // The table's data source: a cell made from the prototype, or one to show its row again.
    void cellForRow(QObject *cell);
    // The table's delegate: a tap on a cell.
    void didSelectRow(QObject *cell);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadTable();
    void spinnerShownChanged();
    void presentPageAlert();
    void watchKeysOf(QQuickWindow *window);

    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<LanguagePage> m_page;
    QPointer<QQuickWindow> m_keyWindow;
    QPointer<QQuickItem> m_languageTable;
    QPointer<QQuickItem> m_closeBtn;
    QPointer<StandardView> m_buttonBack;
    QPointer<QQuickItem> m_closeImg;
    int m_tableRows = -1;
    bool m_dismissedForNewRoots = false;
};
