#include "Haptics.h"
#include "LanguageSwitcher.h"
#include "LanguageViewController.h"
#include "RadioButton.h"
#include "ScreenFixture.h"
#include "Storyboard.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"
#include "ViewControllerHost.h"
#include "WebHostServer.h"

#include "WebPagesSetup.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brisvale_PageScenesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;

namespace {

// A port nothing listens at: a machine without network answers at once.
const QString unreachableHost = u"127.0.0.1:9"_s;
const QString loadFailure =
    u"Unable to load languages at the moment. Please connect to the internet."_s;

QQuickItem *visibleText(QQuickItem *under, const QString &text)
{
    if (!under->isVisible())
        return nullptr;
    if (under->property("text").toString() == text)
        return under;
    for (QQuickItem *child : under->childItems())
        if (QQuickItem *found = visibleText(child, text))
            return found;
    return nullptr;
}

} // namespace

// The language page in its sheet, as the settings tab shows it, against the local language-list
// host: what a person sees and taps, down to the cells' radio buttons and the alerts.
class TestLanguageView : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    WebHostServer m_server{WebHostServer::builtCertificate(), WebHostServer::builtKey()};
    // The host that the next page asks.
    QString m_host;
    std::unique_ptr<ScreenFixture> m_fixture;
    // The roots that a switch made for the windows.
    std::vector<std::unique_ptr<QObject>> m_madeRoots;
    // The spinner's comings and goings on the page shown last: true for shown, false for gone.
    QList<bool> m_spinner;

    LanguageViewController *page() const
    {
        auto *host = qobject_cast<ViewControllerHost *>(m_fixture->find(u"languageHost"_s));
        return host != nullptr ? qobject_cast<LanguageViewController *>(host->viewController())
                               : nullptr;
    }

    LanguageViewController *show()
    {
        m_spinner.clear();
        m_fixture->root()->setProperty("languageShown", true);
        LanguageViewController *shown = nullptr;
        if (!QTest::qWaitFor([&] { return (shown = page()) != nullptr; }, 5000))
            return nullptr;
        connect(&shown->page(), &LanguagePage::spinnerShownChanged, this, [this, shown] {
            // The controller has put its spinner over the view, or taken it away, by now.
            const bool attached = shown->spinner()->isViewLoaded() &&
                                  shown->spinner()->view()->parentItem() == shown->view();
            m_spinner.append(shown->page().spinnerShown() && attached);
        });
        // Taps aim at the sheet once it has slid up to its place, 56 below the window's top.
        if (!QTest::qWaitFor(
                [&] { return qAbs(shown->view()->mapToScene(QPointF(0, 0)).y() - 56) < 0.5; },
                5000))
            return nullptr;
        return shown;
    }

    // The table's cells on screen, top to bottom.
    static QList<QQuickItem *> cells(LanguageViewController *page)
    {
        const auto *content = page->languageTable()->property("contentItem").value<QQuickItem *>();
        QList<QQuickItem *> found;
        for (QQuickItem *child : content->childItems())
            if (child->objectName() == u"languageCell"_s && child->isVisible())
                found.append(child);
        std::sort(found.begin(), found.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return found;
    }

    // The spinner takes every tap while it is over the view.
    static bool spinnerGone(LanguageViewController *page)
    {
        return !page->spinner()->isViewLoaded() || page->spinner()->view()->parentItem() == nullptr;
    }

    static QString title(QQuickItem *cell)
    {
        return cell->findChild<QQuickItem *>(u"langTitle"_s)->property("text").toString();
    }

    static bool marked(QQuickItem *cell)
    {
        return cell->findChild<RadioButton *>(u"radioButton"_s)->status();
    }

    static QQuickItem *cellTitled(LanguageViewController *page, const QString &name)
    {
        const QList<QQuickItem *> shown = cells(page);
        const auto found = std::find_if(shown.cbegin(), shown.cend(),
                                        [&name](QQuickItem *cell) { return title(cell) == name; });
        return found == shown.cend() ? nullptr : *found;
    }

    QQuickItem *alertButton() const
    {
        QQuickItem *button = m_fixture->find(u"alertButton0"_s);
        return button != nullptr && button->isVisible() ? button : nullptr;
    }

    bool shows(const QString &text) const
    {
        return visibleText(m_fixture->window().contentItem(), text) != nullptr;
    }

    static QStringList urlLines(const ConsoleCapture &console)
    {
        return console.lines().filter(QRegularExpression(u"^https://"_s));
    }

    void storeNormalAnswer()
    {
        UserDefaults::standard().setValue(
            UserDefaultsKeys::onboardData,
            QJsonDocument::fromJson(LanguageList::jsonBody(LanguageListAnswer::Normal))
                .object()
                .toVariantMap());
    }

public:
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen() != 0);
        Storyboard::registerClass(u"LanguageViewController"_s,
                                  [this] { return new LanguageViewController(m_host); });
        LanguageSwitcher::shared().setWindowRootReplacement(
            [this](const LanguageSwitcher::RootControllerFactory &make) {
                m_madeRoots.emplace_back(make());
            });
        m_fixture = std::make_unique<ScreenFixture>(
            QUrl(u"qrc:/Brisvale/PageScenes/scenes/LanguagePageScene.qml"_s));
        QVERIFY2(m_fixture->isReady(), qPrintable(m_fixture->errors()));
    }

    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_host = m_server.host();
        m_server.setLanguageListAnswer(LanguageListAnswer::Normal);
        UserDefaults::standard().remove(UserDefaultsKeys::onboardData);
        UserDefaults::standard().remove(UserDefaultsKeys::selectedLanguage);
    }

    void cleanup()
    {
        m_fixture->root()->setProperty("languageShown", false);
        QTRY_VERIFY(page() == nullptr);
        QTRY_VERIFY(alertButton() == nullptr);
        LanguageSwitcher::shared().setLanguage(LanguageSwitcher::english);
        m_madeRoots.clear();
    }

    // Without a list to show, the spinner comes and goes, then the failure alert; "Retry" shows
    // the spinner again and asks again.
    void failedLoadWithoutAStoredList_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("no network") << false;
        QTest::newRow("status 500") << true;
    }

    void failedLoadWithoutAStoredList()
    {
        QFETCH(bool, network);
        if (network)
            m_server.setLanguageListAnswer(LanguageListAnswer::Status500);
        else
            m_host = unreachableHost;
        ConsoleCapture console;
        LanguageViewController *shown = show();
        QVERIFY(shown);
        QTRY_VERIFY(alertButton() != nullptr);
        QVERIFY(shows(u"Retry"_s));
        QVERIFY(shows(loadFailure));
        QTRY_COMPARE(m_spinner, (QList<bool>{true, false}));
        QTRY_VERIFY(spinnerGone(shown));
        QCOMPARE(urlLines(console).size(), 1);

        m_fixture->tap(alertButton());
        QTRY_COMPARE(m_spinner, (QList<bool>{true, false, true, false}));
        QTRY_VERIFY(alertButton() != nullptr);
        QCOMPARE(urlLines(console).size(), 2);
        QCOMPARE(urlLines(console).at(0), urlLines(console).at(1));
        if (network)
            QCOMPARE(m_server.languageListRequests().size(), 2);
        QVERIFY(cells(shown).isEmpty());
    }

    // The stored list shows at once; the failure then changes nothing and brings no alert.
    void storedListWithoutNetwork()
    {
        storeNormalAnswer();
        UserDefaults::standard().setString(UserDefaultsKeys::selectedLanguage, u"he"_s);
        m_host = unreachableHost;
        ConsoleCapture console;
        LanguageViewController *shown = show();
        QVERIFY(shown);
        QTRY_VERIFY(!cells(shown).isEmpty());
        QCOMPARE(title(cells(shown).first()), u"English"_s);
        QTRY_COMPARE(m_spinner, (QList<bool>{true, false}));
        QVERIFY(alertButton() == nullptr);
        // The error's description is printed after the address.
        QCOMPARE(console.lines().size(), 2);
        QVERIFY(console.lines().at(1).contains(u"refused"_s, Qt::CaseInsensitive));
        // "he" marks the list's "iw" row, and no other.
        const QList<QQuickItem *> shownCells = cells(shown);
        const auto markedCount = std::count_if(shownCells.cbegin(), shownCells.cend(), marked);
        QCOMPARE(markedCount, 1);
        QVERIFY(marked(cellTitled(shown, u"עברית"_s)));
    }

    // A tap marks its row and unmarks the other; confirming stores the switcher's form of the
    // code, plays the sound and gives the windows a new root from the storyboard.
    void tappedRowIsConfirmed()
    {
        UserDefaults::standard().setString(UserDefaultsKeys::selectedLanguage, u"en"_s);
        HapticsRecorder haptics;
        LanguageViewController *shown = show();
        QVERIFY(shown);
        QTRY_COMPARE(m_spinner, (QList<bool>{true, false}));
        QTRY_VERIFY(spinnerGone(shown));
        QQuickItem *english = cellTitled(shown, u"English"_s);
        QQuickItem *hebrew = cellTitled(shown, u"עברית"_s);
        QVERIFY(english && hebrew);
        QVERIFY(marked(english));
        QVERIFY(!marked(hebrew));
        // Their radio buttons take the theme colour: black, as nothing stored another.
        QCOMPARE(hebrew->findChild<RadioButton *>(u"radioButton"_s)->themeColor(),
                 QColor(Qt::black));
        QCOMPARE(shown->buttonBack()->backgroundColor(), QColor(Qt::black));

        m_fixture->tap(hebrew);
        QVERIFY(marked(hebrew));
        QVERIFY(!marked(english));
        QCOMPARE(shown->page().pendingCode(), u"iw"_s);
        QVERIFY(haptics.calls().isEmpty());

        m_fixture->tap(m_fixture->find(u"selectLangBtn"_s));
        QCOMPARE(UserDefaults::standard().string(UserDefaultsKeys::selectedLanguage), u"he"_s);
        QCOMPARE(LanguageSwitcher::shared().currentLanguage(), u"he"_s);
        QCOMPARE(m_madeRoots.size(), size_t(1));
        auto *root = qobject_cast<ViewController *>(m_madeRoots.front().get());
        QVERIFY(root);
        QVERIFY(root->view()->findChild<QQuickItem *>(u"upscalePage"_s) != nullptr);
        QTRY_COMPARE(haptics.calls(), QStringList{u"playSystemSound(1519)"_s});
        QVERIFY(alertButton() == nullptr);
        // The flag that presented the page is cleared, so the new root does not show it again.
        QTRY_VERIFY(!m_fixture->root()->property("languageShown").toBool());
    }

    // In a right-to-left language the page lays itself out from the right, although it is
    // presented outside the window's root.
    void mirroredInARightToLeftLanguage()
    {
        LanguageSwitcher::shared().setLanguage(u"he"_s);
        LanguageViewController *shown = show();
        QVERIFY(shown);
        QTRY_VERIFY(cellTitled(shown, u"English"_s) != nullptr);
        const auto *radio =
            cellTitled(shown, u"English"_s)->findChild<RadioButton *>(u"radioButton"_s);
        QVERIFY(radio->mapToScene(QPointF(radio->width(), 0)).x() >
                ScreenFixture::windowWidth - 20);
        QVERIFY(shown->closeBtn()->mapToScene(QPointF(0, 0)).x() < 20);
    }

    // With nothing stored and a locale without language, confirming asks for a choice.
    void confirmingWithoutAChoice()
    {
        QLocale::setDefault(QLocale::c());
        HapticsRecorder haptics;
        LanguageViewController *shown = show();
        QVERIFY(shown);
        QTRY_COMPARE(m_spinner, (QList<bool>{true, false}));
        QTRY_VERIFY(spinnerGone(shown));
        QVERIFY(!UserDefaults::standard().contains(UserDefaultsKeys::selectedLanguage));
        m_fixture->tap(m_fixture->find(u"selectLangBtn"_s));
        QTRY_VERIFY(alertButton() != nullptr);
        QVERIFY(shows(u"Select a language to continue."_s));
        QVERIFY(shows(u"OK"_s));
        m_fixture->tap(alertButton());
        QTRY_VERIFY(alertButton() == nullptr);
        QVERIFY(m_madeRoots.empty());
        QVERIFY(haptics.calls().isEmpty());
        QCOMPARE(LanguageSwitcher::shared().currentLanguage(), u"en"_s);
    }

    void closesOverTheSpinnerAndTheAlert_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("alertUp");
        QTest::addColumn<LanguageListAnswer>("late");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Escape while loading")
            << true << false << LanguageListAnswer::Normal << true;
        QTest::newRow("close button while loading")
            << false << false << LanguageListAnswer::Normal << true;
        QTest::newRow("Escape while loading, the request fails late")
            << true << false << LanguageListAnswer::Status500 << false;
        QTest::newRow("Escape with the failure alert up")
            << true << true << LanguageListAnswer::Status500 << false;
    }

    // Escape and the close button close the sheet whatever covers the page; the request runs on,
    // and its answer is stored when it comes, without an alert when it fails.
    void closesOverTheSpinnerAndTheAlert()
    {
        QFETCH(bool, byEscape);
        QFETCH(bool, alertUp);
        QFETCH(LanguageListAnswer, late);
        QFETCH(bool, stored);
        m_server.setLanguageListAnswer(alertUp ? late : LanguageListAnswer::NoAnswer);
        ConsoleCapture console;
        const auto asked = m_server.languageListRequests().size();
        LanguageViewController *shown = show();
        QVERIFY(shown);
        if (alertUp) {
            QTRY_VERIFY(alertButton() != nullptr);
        } else {
            QTRY_COMPARE(m_spinner, QList<bool>{true});
            QTRY_COMPARE(m_server.languageListRequests().size(), asked + 1);
        }

        if (byEscape)
            QTest::keyClick(&m_fixture->window(), Qt::Key_Escape);
        else
            m_fixture->tap(shown->closeBtn());
        QTRY_VERIFY(!m_fixture->root()->property("languageShown").toBool());
        QTRY_VERIFY(page() == nullptr);
        QTRY_VERIFY(alertButton() == nullptr);
        if (alertUp)
            return;

        QCOMPARE(m_server.answerHeldLanguageLists(late), 1);
        // The address, then the answer's "JSON: " line or the failure's description.
        QTRY_COMPARE(console.lines().size(), 2);
        QCoreApplication::processEvents();
        QVERIFY(alertButton() == nullptr);
        QCOMPARE(UserDefaults::standard().contains(UserDefaultsKeys::onboardData), stored);
        QCOMPARE(UserDefaults::standard().string(UserDefaultsKeys::selectedLanguage),
                 stored ? std::optional<QString>(u"fr"_s) : std::nullopt);
    }

    // The sheet's page shows its close controls and closes; one made from the storyboard alone
    // keeps them hidden.
    void closeControls()
    {
        LanguageViewController *shown = show();
        QVERIFY(shown);
        QTRY_VERIFY(spinnerGone(shown));
        QVERIFY(shown->closeBtn()->isVisible());
        QVERIFY(shown->closeImg()->isVisible());
        m_fixture->tap(shown->closeBtn());
        QTRY_VERIFY(!m_fixture->root()->property("languageShown").toBool());

        m_host = unreachableHost;
        const std::unique_ptr<ViewController> direct(
            Storyboard::main(qmlEngine(m_fixture->root()))
                .instantiateViewController(u"LanguageViewController"_s));
        auto *alone = qobject_cast<LanguageViewController *>(direct.get());
        QVERIFY(alone);
        QVERIFY(alone->closeFlag);
        alone->view();
        QVERIFY(!alone->closeBtn()->isVisible());
        QVERIFY(!alone->closeImg()->isVisible());
    }
};

QTEST_MAIN(TestLanguageView)
#include "tst_languageview.moc"
