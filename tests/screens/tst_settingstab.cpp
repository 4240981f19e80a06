/*
 * Drives the settings tab with mouse taps and drags through ScreenFixture in an active window. It
 * checks the rows' layout, one selection haptic before each row's action, the preferences, terms,
 * privacy and language sheets, the share sheet's copy, mail and cancel, and a disabled row. Some
 * tests open SettingsTabScene alone. Others open MainWindowScene with tab 2 selected, going
 * through open or openMainWindow. The AppData singleton outlives each test, so cleanup drops the
 * fixture first and then clears the sheet flags and the dark appearance that tests set.
 */
#include "AppDataSingleton.h"
#include "AppInfo.h"
#include "BrisvaleConfig.h"
#include "Haptics.h"
#include "PreferencesViewController.h"
#include "RecordingUrlOpener.h"
#include "ScreenFixture.h"
#include "SettingsLinks.h"
#include "SettingsTabState.h"
#include "Storyboard.h"
#include "TestSupport.h"
#include "ViewControllerHost.h"

#include "WebPagesSetup.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QUrlQuery>

// The scenes' QML modules are imported as static plugins so their types resolve in this
// executable.
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;

namespace {

// The values match the settingsRow0 to settingsRow4 object names and the order the rows appear in.
enum Row { preferences, rateUs, tellAFriend, termsOfUse, privacyPolicy };

// Read once, during static initialisation, and compared with what the share sheet and the mail
// body carry.
const QString shareText = SettingsLinks::current().shareText();

} // namespace

// The settings tab in a real window, driven by mouse: on its own (no root view controller to
// present from) and inside the app's window root, where the main screen shows it as its third
// tab.
class TestSettingsTab : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    // Recreated by each open call and released in cleanup.
    std::unique_ptr<ScreenFixture> m_screen;

    // The same singleton object on every call, created by its factory with null engines.
    AppData &appData() { return *AppDataSingleton::create(nullptr, nullptr); }
    QQuickItem *find(const QString &name) const { return m_screen->find(name); }
    QQuickItem *row(int index) const { return find(u"settingsRow%1"_s.arg(index)); }
    QObject *state() const { return m_screen->findObject(u"settingsState"_s); }
    bool isShown(const QString &presentation) const
    {
        QObject *found = m_screen->findObject(presentation);
        // A presentation that does not exist counts as not shown.
        return found != nullptr && found->property("isShown").toBool();
    }
    QColor titleColour(int index) const
    {
        // Dereferences findUnder's result, so the row must exist.
        return m_screen->findUnder(row(index), u"rowTitle"_s)->property("color").value<QColor>();
    }

    // Shows the scene in the active window, as the person's window is; false when it cannot.
    bool open(const QString &scene)
    {
        m_screen = std::make_unique<ScreenFixture>(scene);
        // A scene that fails to load prints its errors and returns false, so the caller's QVERIFY
        // fails.
        if (!m_screen->isReady()) {
            qWarning("%s", qPrintable(m_screen->errors()));
            return false;
        }
        m_screen->window().requestActivate();
        // The last row existing means all five rows are built before a test taps any of them.
        return QTest::qWaitForWindowActive(&m_screen->window()) &&
               QTest::qWaitFor([this] { return row(privacyPolicy) != nullptr; });
    }

    bool openMainWindow()
    {
        // Turns off the legacy onboarding flag and selects tab 2 before loading, so the main
        // window opens straight on the settings tab.
        appData().setShowOnboardingLegacy(false);
        appData().setTabSelection(2);
        return open(u"MainWindowScene"_s) &&
               QTest::qWaitFor([this] { return row(preferences)->isVisible(); });
    }

    // Taps the row and waits until the sheet has come up and stopped moving.
    void tapUntilShown(int index, const QString &sheet)
    {
        m_screen->tap(row(index));
        QTRY_VERIFY(isShown(sheet));
        // A fixed pause for the sheet's animation, so later taps land where the sheet has settled.
        QTest::qWait(400);
    }

public:
    // QTEST_MAIN calls initMain before creating the application object.
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void initTestCase()
    {
        // A stand-in for the language page's controller, so that the sheet has a page to show.
        Storyboard::registerClass(u"LanguageViewController"_s, [] { return new ViewController; });
    }

    void cleanup()
    {
        m_screen.reset();
        // These flags would otherwise keep a sheet up in the next test's window.
        appData().setShowChangePrefLegacy(false);
        appData().setShowLanguageLegacy(false);
        setDarkAppearance(false);
    }

    void showsTheRowsAndTheVersionLine()
    {
        QVERIFY(open(u"SettingsTabScene"_s));
        QCOMPARE(find(u"settingsTitle"_s)->property("text").toString(), u"Settings"_s);
        const QStringList titles{u"Preferences"_s, u"Rate Us"_s, u"Tell a friend"_s,
                                 u"Terms of use"_s, u"Privacy Policy"_s};
        const QStringList icons{u"pencil"_s, u"star"_s, u"paperplane"_s, u"doc.on.doc"_s,
                                u"lock.doc"_s};
        // bottom holds the previous row's bottom edge. Each row's top must not rise above it.
        qreal bottom = 0;
        for (int index = 0; index < titles.size(); ++index) {
            QQuickItem *item = row(index);
            QCOMPARE(m_screen->findUnder(item, u"rowTitle"_s)->property("text").toString(),
                     titles[index]);
            QCOMPARE(m_screen->findUnder(item, u"rowIcon"_s)->property("systemName").toString(),
                     icons[index]);
            QCOMPARE(titleColour(index), QColor(Qt::black));
            QVERIFY(item->isEnabled());
            // One under the other, across the whole width.
            const QRectF box = item->mapRectToScene(item->boundingRect());
            QCOMPARE(box.width(), qreal(ScreenFixture::windowWidth));
            QVERIFY(box.top() >= bottom);
            bottom = box.bottom();
        }
        QQuickItem *version = find(u"versionLine"_s);
        QCOMPARE(version->property("text").toString(), SettingsLinks::current().versionLine());
        // The version line must sit at least 100 below the last row.
        QVERIFY(version->mapRectToScene(version->boundingRect()).top() >= bottom + 100);
    }

    void eachRowGivesOneHapticBeforeItsAction_data()
    {
        QTest::addColumn<int>("index");
        // The schemes RecordingUrlOpener treats as openable. An empty list means nothing can open
        // the store link.
        QTest::addColumn<QStringList>("handledSchemes");

        QTest::newRow("Preferences") << int(preferences) << QStringList();
        QTest::newRow("Rate Us, no store program") << int(rateUs) << QStringList();
        QTest::newRow("Rate Us, a store program") << int(rateUs) << QStringList{u"itms-apps"_s};
        QTest::newRow("Tell a friend") << int(tellAFriend) << QStringList();
        QTest::newRow("Terms of use") << int(termsOfUse) << QStringList();
        QTest::newRow("Privacy Policy") << int(privacyPolicy) << QStringList();
    }

    void eachRowGivesOneHapticBeforeItsAction()
    {
        QFETCH(int, index);
        QFETCH(QStringList, handledSchemes);
        QVERIFY(openMainWindow());
        HapticsRecorder haptics;
        RecordingUrlOpener opener(handledSchemes);
        // "no action" stays only if no action fires, which makes the comparison fail. atAction
        // copies the haptic calls at the moment the opener is asked, the preferences flag changes
        // or the rows change. That shows the haptic came first.
        QStringList hapticsAtAction{u"no action"_s};
        const auto atAction = [&] { hapticsAtAction = haptics.calls(); };
        opener.whenCalled = atAction;
        connect(&appData(), &AppData::showChangePrefLegacyChanged, this, atAction);
        connect(qobject_cast<SettingsTabState *>(state()), &SettingsTabState::rowsChanged, this,
                atAction);

        m_screen->tap(row(index));
        const QStringList one{u"selectionChanged"_s};
        QCOMPARE(haptics.calls(), one);
        // Telling a friend fires none of the hooks above, so its action is checked through the
        // share sheet's text.
        if (index == tellAFriend) {
            QTRY_VERIFY(find(u"sharedText"_s) != nullptr);
            QCOMPARE(find(u"sharedText"_s)->property("text").toString(), shareText);
        } else {
            QCOMPARE(hapticsAtAction, one);
        }
        if (index == rateUs) {
            // The review link is always asked for, but it is opened only when a store program
            // handles its scheme.
            const QUrl review(u"itms-apps://apps.apple.com/app/id?mt=8&action=write-review"_s);
            QCOMPARE(opener.asked, QList<QUrl>{review});
            QCOMPARE(opener.opened, handledSchemes.isEmpty() ? QList<QUrl>() : QList<QUrl>{review});
        } else {
            QVERIFY(opener.opened.isEmpty());
        }
        // AppData outlives the test, and atAction captures this test's locals by reference, so the
        // connection is removed here.
        disconnect(&appData(), nullptr, this, nullptr);
    }

    void preferencesSheetClosesByItsCloseButton()
    {
        QVERIFY(openMainWindow());
        tapUntilShown(preferences, u"preferencesSheet"_s);
        QVERIFY(appData().showChangePrefLegacy());
        // The sheet's host carries a PreferencesViewController whose close button clears the flag
        // and closes the sheet.
        auto *host = qobject_cast<ViewControllerHost *>(find(u"preferencesHost"_s));
        QVERIFY(host != nullptr);
        auto *page = qobject_cast<PreferencesViewController *>(host->viewController());
        QVERIFY(page != nullptr);
        QVERIFY(page->closeBtn()->isVisible());

        m_screen->tap(page->closeBtn());
        QTRY_VERIFY(!appData().showChangePrefLegacy());
        QTRY_VERIFY(!isShown(u"preferencesSheet"_s));
    }

    void pageRowIsDisabledWhileItsSheetIsUp_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        // closeByDone picks the Done button. Otherwise the navigation bar is dragged 500 down.
        QTest::addColumn<bool>("closeByDone");

        QTest::newRow("terms, Done") << int(termsOfUse) << u"termsSheet"_s << u"Terms of Use"_s
                                     << u"/wellness/terms.php?"_s << true;
        QTest::newRow("terms, dragged") << int(termsOfUse) << u"termsSheet"_s << u"Terms of Use"_s
                                        << u"/wellness/terms.php?"_s << false;
        QTest::newRow("privacy, Done")
            << int(privacyPolicy) << u"privacySheet"_s << u"Privacy Policy"_s
            << u"/wellness/privacy.php?"_s << true;
        QTest::newRow("privacy, dragged")
            << int(privacyPolicy) << u"privacySheet"_s << u"Privacy Policy"_s
            << u"/wellness/privacy.php?"_s << false;
    }

    void pageRowIsDisabledWhileItsSheetIsUp()
    {
        QFETCH(int, index);
        QFETCH(QString, sheet);
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(bool, closeByDone);
        QVERIFY(openMainWindow());
        HapticsRecorder haptics;

        tapUntilShown(index, sheet);
        // While its sheet is up, only the tapped row is disabled, and its title turns to the grey
        // 60, 60, 67 at alpha 153.
        QVERIFY(!row(index)->isEnabled());
        QCOMPARE(titleColour(index), QColor(60, 60, 67, 153));
        for (int other = 0; other < 5; ++other)
            QCOMPARE(row(other)->isEnabled(), other != index);
        QCOMPARE(find(u"navigationTitle"_s)->property("text").toString(), title);
        QCOMPARE(find(u"pageWebView"_s)->property("urlString").toString(),
                 u"https://"_s + QString::fromUtf8(BrisvaleConfig::webHost) + path +
                     AppInfo::current().webQueryString());
        // A tap where the row lies lands on the sheet, and nothing happens.
        m_screen->tap(row(index));
        // The second tap hit the sheet, so the haptic count is still one.
        QCOMPARE(haptics.calls().size(), 1);
        QVERIFY(isShown(sheet));

        if (closeByDone) {
            m_screen->tap(find(u"doneButton"_s));
        } else {
            QQuickItem *bar = find(u"navigationBar"_s);
            m_screen->drag(ScreenFixture::centreOf(bar), QPointF(0, 500));
        }
        QTRY_VERIFY(!isShown(sheet));
        QVERIFY(row(index)->isEnabled());
        QCOMPARE(titleColour(index), QColor(Qt::black));

        // The row works again.
        tapUntilShown(index, sheet);
        // After closing, the row opens its sheet again with one more haptic.
        QCOMPARE(haptics.calls().size(), 2);
        m_screen->tap(find(u"doneButton"_s));
        QTRY_VERIFY(!isShown(sheet));
    }

    void pageAddressCarriesTheDarkAppearance()
    {
        QVERIFY(openMainWindow());
        setDarkAppearance(true);
        tapUntilShown(termsOfUse, u"termsSheet"_s);
        const QString address = find(u"pageWebView"_s)->property("urlString").toString();
        // With the dark appearance on, the query string ends in "&iOS&dark".
        QVERIFY2(address.endsWith(u"&iOS&dark"_s), qPrintable(address));
        m_screen->tap(find(u"doneButton"_s));
        QTRY_VERIFY(!isShown(u"termsSheet"_s));
    }

    void languageFlagShowsTheLanguagePage()
    {
        QVERIFY(openMainWindow());
        appData().setShowLanguageLegacy(true);
        QTRY_VERIFY(isShown(u"languageSheet"_s));
        auto *host = qobject_cast<ViewControllerHost *>(find(u"languageHost"_s));
        QVERIFY(host != nullptr);
        QVERIFY(host->viewController() != nullptr);
        QVERIFY(m_screen->findUnder(host, u"languageTable"_s) != nullptr);

        appData().setShowLanguageLegacy(false);
        QTRY_VERIFY(!isShown(u"languageSheet"_s));
    }

    void shareSheetCopiesTheText()
    {
        QVERIFY(openMainWindow());
        // Cleared first so the comparison can only see what the copy button put there.
        QGuiApplication::clipboard()->clear();
        m_screen->tap(row(tellAFriend));
        QTRY_VERIFY(find(u"copyButton"_s) != nullptr);
        QTest::qWait(400);
        m_screen->tap(find(u"copyButton"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), shareText);
        // The share sheet closes after copying.
        QTRY_VERIFY(find(u"copyButton"_s) == nullptr);
    }

    void shareSheetMailsTheText()
    {
        QVERIFY(openMainWindow());
        RecordingUrlOpener opener;
        m_screen->tap(row(tellAFriend));
        QTRY_VERIFY(find(u"mailButton"_s) != nullptr);
        QTest::qWait(400);
        m_screen->tap(find(u"mailButton"_s));
        QCOMPARE(opener.opened.size(), 1);
        const QUrl mail = opener.opened.first();
        QCOMPARE(mail.scheme(), u"mailto"_s);
        // The mail link's body, fully decoded, must be exactly the share text.
        QCOMPARE(QUrlQuery(mail).queryItemValue(u"body"_s, QUrl::FullyDecoded), shareText);
        QTRY_VERIFY(find(u"mailButton"_s) == nullptr);
    }

    void shareSheetCancelDoesNothingElse()
    {
        QVERIFY(openMainWindow());
        RecordingUrlOpener opener;
        QGuiApplication::clipboard()->clear();
        m_screen->tap(row(tellAFriend));
        QTRY_VERIFY(find(u"cancelButton"_s) != nullptr);
        QTest::qWait(400);
        m_screen->tap(find(u"cancelButton"_s));
        QTRY_VERIFY(find(u"cancelButton"_s) == nullptr);
        QVERIFY(opener.opened.isEmpty());
        // Cancelling opens no link and leaves the clipboard empty.
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void shareSheetNeedsAPresenter()
    {
        // The settings tab alone has no root view controller. The tap still gives its haptic, but
        // no share sheet appears within 500 ms.
        QVERIFY(open(u"SettingsTabScene"_s));
        HapticsRecorder haptics;
        m_screen->tap(row(tellAFriend));
        QCOMPARE(haptics.calls(), QStringList{u"selectionChanged"_s});
        QTest::qWait(500);
        QCOMPARE(find(u"sharedText"_s), nullptr);
    }

    void disabledRowTakesNoTaps_data()
    {
        QTest::addColumn<bool>("isDisabled");
        QTest::addColumn<int>("actions");

        QTest::newRow("enabled") << false << 1;
        QTest::newRow("disabled") << true << 0;
    }

    void disabledRowTakesNoTaps()
    {
        QFETCH(bool, isDisabled);
        QFETCH(int, actions);
        // Built directly rather than through open, since this scene has no rows and needs no
        // activation wait.
        m_screen = std::make_unique<ScreenFixture>(u"PreferenceItemScene"_s);
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
        // isDisabled and actions are properties of the scene's root. actions counts the item's
        // actions, and a disabled item must give neither an action nor a haptic.
        m_screen->root()->setProperty("isDisabled", isDisabled);
        HapticsRecorder haptics;
        m_screen->tap(find(u"preferenceItem"_s));
        QCOMPARE(m_screen->root()->property("actions").toInt(), actions);
        QCOMPARE(haptics.calls().size(), actions);
    }
};

QTEST_MAIN(TestSettingsTab)
#include "tst_settingstab.moc"
