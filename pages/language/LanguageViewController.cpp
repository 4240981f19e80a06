#include "LanguageViewController.h"

#include "AlertController.h"
#include "Bundle.h"
#include "LanguageCell.h"
#include "LanguageSwitcher.h"
#include "Presentation.h"
#include "RadioButton.h"
#include "Storyboard.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// What is left of a closed page while its request runs: its state and its client, gone once the
// answer has been handled (stored, with nothing to show it on). Left over when the app quits, it
// goes with the app.
class PendingLanguageRequest : public QObject {
public:
    PendingLanguageRequest(std::unique_ptr<HttpClient> client, std::unique_ptr<LanguagePage> page)
        : QObject(QCoreApplication::instance()), m_client(std::move(client)),
          m_page(std::move(page))
    {
        connect(m_page.get(), &LanguagePage::answerHandled, this, [this] {
            if (!m_page->isLoading())
                deleteLater();
        });
    }

private:
    // Declared first, so that it goes last: the page's request runs on it.
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<LanguagePage> m_page;
};

} // namespace

LanguageViewController::LanguageViewController(QString languageListHost, QObject *parent)
    : SViewController(parent), m_client(std::make_unique<HttpClient>()),
      m_page(std::make_unique<LanguagePage>(Bundle::main(), UserDefaults::standard(), *m_client,
                                            std::move(languageListHost),
                                            LanguageSwitcher::shared()))
{
    declareOutlet(QStringLiteral("languageTable"), m_languageTable);
    declareOutlet(QStringLiteral("closeBtn"), m_closeBtn);
    declareOutlet(QStringLiteral("buttonBack"), m_buttonBack);
    declareOutlet(QStringLiteral("closeImg"), m_closeImg);
    connect(m_page.get(), &LanguagePage::rowsChanged, this, &LanguageViewController::reloadTable);
    connect(m_page.get(), &LanguagePage::spinnerShownChanged, this,
            &LanguageViewController::spinnerShownChanged);
    connect(m_page.get(), &LanguagePage::alertChanged, this,
            &LanguageViewController::presentPageAlert);
    connect(this, &ViewController::presentationClosed, this,
            &LanguageViewController::presentPageAlert);
    m_page->setRootControllerFactory([this] {
        // The page goes with the old roots' view trees. The app state that presented it lives
        // on, and its flag must be down before the new roots are made, or they would show the
        // page again.
        if (!m_dismissedForNewRoots) {
            m_dismissedForNewRoots = true;
            dismiss();
        }
        return makeRootViewController();
    });
}

LanguageViewController::~LanguageViewController()
{
    m_page->disconnect(this);
    m_page->setRootControllerFactory({});
    m_page->close();
    if (m_page->isLoading())
        new PendingLanguageRequest(std::move(m_client), std::move(m_page));
}

QObject *LanguageViewController::makeRootViewController() const
{
    return Storyboard::main(engine()).instantiateInitialViewController();
}

void LanguageViewController::viewDidLoad()
{
    SViewController::viewDidLoad();
    m_page->viewDidLoad();
    m_buttonBack->setBackgroundColor(m_page->themeColor());
    m_closeImg->setVisible(!closeFlag);
    m_closeBtn->setVisible(!closeFlag);
    // The spinner covers the page while the list loads, but never its way out.
    m_closeImg->setZ(SViewController::aboveSpinner);
    m_closeBtn->setZ(SViewController::aboveSpinner);
    connect(view(), &QQuickItem::windowChanged, this, &LanguageViewController::watchKeysOf);
    watchKeysOf(view()->window());
    reloadTable();
}

void LanguageViewController::watchKeysOf(QQuickWindow *window)
{
    if (m_keyWindow != nullptr)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow = window;
    if (window != nullptr)
        window->installEventFilter(this);
}

bool LanguageViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Watched on the window, as the alert over the page takes the keyboard: Escape stands in for
    // dragging the sheet away.
    if (watched == m_keyWindow && event->type() == QEvent::KeyPress && !closeFlag &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return SViewController::eventFilter(watched, event);
}

void LanguageViewController::reloadTable()
{
    if (m_languageTable == nullptr)
        return;
    const int rows = int(m_page->languageList().size());
    // A new number of rows makes every cell anew, and each asks for its row as it is made.
    if (rows != m_tableRows) {
        m_tableRows = rows;
        m_languageTable->setProperty("model", rows);
    }
    const auto *cells = m_languageTable->property("contentItem").value<QQuickItem *>();
    if (cells == nullptr)
        return;
    for (QQuickItem *cell : cells->childItems())
        cellForRow(cell);
}

void LanguageViewController::cellForRow(QObject *item)
{
    const std::optional<LanguageCell> cell = LanguageCell::of(item);
    if (!cell || cell->row < 0 || cell->row >= m_page->languageList().size())
        return;
    cell->radioButton->setThemeColor(m_page->themeColor());
    cell->radioButton->setStatus(m_page->isPendingRow(cell->row));
    cell->langTitle->setProperty("text",
                                 m_page->languageList().at(cell->row).name.value_or(QString()));
}

void LanguageViewController::didSelectRow(QObject *item)
{
    if (const std::optional<LanguageCell> cell = LanguageCell::of(item))
        m_page->selectRow(cell->row);
}

void LanguageViewController::selectLang()
{
    m_page->selectLang();
}

void LanguageViewController::close()
{
    m_page->close();
    // An alert up goes with the page: dismissing would close only the alert.
    if (isPresenting())
        dismiss();
    if (ViewController *presenter = presentingViewController())
        presenter->dismiss();
    else if (isViewLoaded())
        qobject_cast<PresentationAttached *>(qmlAttachedPropertiesObject<Presentation>(view()))
            ->dismiss();
}

void LanguageViewController::spinnerShownChanged()
{
    // The page shows and hides its spinner on a later turn already.
    if (m_page->spinnerShown())
        attachSpinner(false, false);
    else
        hideSpinner();
}

void LanguageViewController::presentPageAlert()
{
    // An alert still closing comes back here once it has gone.
    if (m_page->alert() == LanguagePage::Alert::None || isPresenting() || !isViewLoaded() ||
        view()->window() == nullptr)
        return;
    auto *alert = new AlertController(m_page->alertTitle(), m_page->alertMessage());
    alert->addAction({m_page->alertButton(), AlertController::ActionStyle::Default,
                      [this] { m_page->alertButtonTapped(); }});
    present(alert);
}
