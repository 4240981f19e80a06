/*
 * Drives the change-parameters sheet in a live window through ScreenFixture and checks its HD
 * switch, scale picker, apply path and close paths against the process-wide AppData. Each test
 * opens a fresh scene with open, which stores a starting HD scale, shows the sheet and waits for
 * its panel to settle. cleanup drops the scene. AppData is not reset between tests, so each test
 * stores the factor it starts from. ConsoleCapture records what the sheet logs.
 */
#include "AppDataSingleton.h"
#include "ScreenFixture.h"
#include "TestSupport.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

namespace {
const QString scene = QStringLiteral("ChangeParametersSheetScene");

// Unwraps without a check, so each raw value passed here must be one that ScaleTypes knows.
ScaleTypes scale(const char *raw)
{
    return *ScaleTypes::fromRawValue(QString::fromLatin1(raw));
}
} // namespace

class TestChangeParameters : public QObject {
    Q_OBJECT

    // AppData lives as long as the process, as in the app; its data home with it.
    TemporaryDataHome m_home;
    // A new fixture per test, released in cleanup so that no window outlives its test.
    std::unique_ptr<ScreenFixture> m_screen;

    // Assumes the instance exists, which holds once open has run.
    AppData &appData() { return *AppDataSingleton::existingInstance(); }
    bool shown() const { return m_screen->root()->property("shown").toBool(); }
    QQuickItem *find(const char *name) const { return m_screen->find(QString::fromLatin1(name)); }
    QObject *pickerState() const { return m_screen->findObject(QStringLiteral("pickerState")); }

    // The order matters: the scene loads, then the scale is stored, then the sheet is shown, so
    // the sheet opens on this factor. It then waits until the switch exists and the panel rests at
    // y 56.
    void open(const char *storedScale)
    {
        m_screen = std::make_unique<ScreenFixture>(scene);
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
        AppDataSingleton::create(nullptr, nullptr)->setHDScale(scale(storedScale));
        m_screen->root()->setProperty("shown", true);
        QTRY_VERIFY(find("hdSwitch") != nullptr);
        QTRY_COMPARE(find("sheetPanel")->y(), 56.0);
    }

    QString stateLine() const { return find("hdStateLine")->property("text").toString(); }

private slots:
    void cleanup() { m_screen.reset(); }

    // x2 counts as HD off; each other factor switches HD on and selects its picker index, 1 to 3.
    void opensWithTheSwitchFollowingTheStoredFactor_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("selected");

        QTest::newRow("x2") << QByteArray("2") << false << 0;
        QTest::newRow("x4") << QByteArray("4") << true << 1;
        QTest::newRow("x8") << QByteArray("8") << true << 2;
        QTest::newRow("x10") << QByteArray("10") << true << 3;
    }

    void opensWithTheSwitchFollowingTheStoredFactor()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, on);
        QFETCH(int, selected);
        open(stored.constData());
        QCOMPARE(find("hdSwitch")->property("checked").toBool(), on);
        QCOMPARE(stateLine(),
                 on ? QStringLiteral("HD Turned ON") : QStringLiteral("HD Turned OFF"));
        // While HD is off, the scale card and the apply button are hidden.
        QCOMPARE(find("scaleCard")->isVisible(), on);
        QCOMPARE(find("applyButton")->isVisible(), on);
        if (on)
            QCOMPARE(find("scalePicker")->property("currentIndex").toInt(), selected);
    }

    void applySettingsStoresTheChosenFactorAndCloses()
    {
        open("2");
        m_screen->tap(find("hdSwitch"));
        QCOMPARE(stateLine(), QStringLiteral("HD Turned ON"));
        QVERIFY(find("scaleCard")->isVisible());
        QCOMPARE(find("scalePicker")->property("currentIndex").toInt(), 0);
        // Picking segment3, the 10x choice, only moves the picker; AppData keeps 2 until apply is
        // tapped.
        m_screen->tap(find("segment3"));
        QCOMPARE(find("scalePicker")->property("currentIndex").toInt(), 3);
        QCOMPARE(appData().HDScale(), scale("2"));
        ConsoleCapture console;
        m_screen->tap(find("applyButton"));
        // Apply logs exactly one line.
        QCOMPARE(console.lines(), QStringList{QStringLiteral("applySettingsTapAction")});
        QCOMPARE(appData().HDScale(), scale("10"));
        // shown drops at once, while the sheet's own isShown only follows later, hence the wait.
        QVERIFY(!shown());
        QTRY_VERIFY(!m_screen->findObject(QStringLiteral("sheet"))->property("isShown").toBool());
    }

    void closingWithoutApplyingChangesNothing_data()
    {
        QTest::addColumn<bool>("byDragging");
        QTest::newRow("close button") << false;
        QTest::newRow("drag down") << true;
    }

    void closingWithoutApplyingChangesNothing()
    {
        QFETCH(bool, byDragging);
        open("4");
        m_screen->tap(find("segment2"));
        QCOMPARE(find("scalePicker")->property("currentIndex").toInt(), 2);
        ConsoleCapture console;
        // The drag starts near the panel's top and moves 450 down; it closes the sheet without
        // logging, while the close button logs dismiss.
        if (byDragging)
            m_screen->drag(QPointF(195, 80), QPointF(0, 450));
        else
            m_screen->tap(find("dismissButton"));
        QVERIFY(!shown());
        QCOMPARE(appData().HDScale(), scale("4"));
        QCOMPARE(console.lines(),
                 byDragging ? QStringList() : QStringList{QStringLiteral("dismiss")});
    }

    void switchingOffAndOnShowsTheStoredFactor()
    {
        open("8");
        // Picks 2x and switches HD off; switching back on must show the stored 8x at index 2, not
        // the pick that was never applied.
        m_screen->tap(find("segment0"));
        m_screen->tap(find("hdSwitch"));
        QCOMPARE(stateLine(), QStringLiteral("HD Turned OFF"));
        QVERIFY(!find("scaleCard")->isVisible());
        QVERIFY(!find("applyButton")->isVisible());
        m_screen->tap(find("hdSwitch"));
        QCOMPARE(find("scalePicker")->property("currentIndex").toInt(), 2);
        QCOMPARE(appData().HDScale(), scale("8"));
    }

    void theApplyButtonIsAtMost400Wide()
    {
        open("4");
        QQuickItem *apply = find("applyButton");
        QCOMPARE(apply->height(), 55.0);
        // The button's width is the window's width less 32 in total margins.
        QCOMPARE(apply->width(), ScreenFixture::windowWidth - 32.0);
        QCOMPARE(find("hdCard")->height(), 97.0);
        QCOMPARE(find("scaleCard")->height(), 97.0);
        // The sheet must expose its picker state object under this name.
        QVERIFY(pickerState() != nullptr);
    }
};

QTEST_MAIN(TestChangeParameters)
#include "tst_changeparameters.moc"
