/*
 * Tests ChangeParametersState without a window, against the AppData held by an AppDataBed. It
 * checks how the HD card's appearing reads the stored factor, that only applySettings writes a
 * factor back, and the picker's labels and colours. Each test makes its own bed and state, so no
 * stored value carries over. The state is wired to the bed's AppData through setViewModel before
 * use.
 */
#include "ChangeParametersState.h"
#include "TestBed.h"

#include <QSignalSpy>
#include <QTest>

// What the scale picker decides, without a window.
class TestChangeParametersState : public QObject {
    Q_OBJECT

    static ScaleTypes scale(const char *raw)
    {
        // Unwraps without a check, so each raw value passed here must be known.
        return *ScaleTypes::fromRawValue(QString::fromLatin1(raw));
    }

private slots:
    void switchOnOpening_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<int>("selectedIndex");

        // x2 leaves HD off at index 0; each other factor switches HD on at its index.
        QTest::newRow("x2 leaves it off") << QStringLiteral("2") << false << 0;
        QTest::newRow("x4 turns it on") << QStringLiteral("4") << true << 1;
        QTest::newRow("x8 turns it on") << QStringLiteral("8") << true << 2;
        QTest::newRow("x10 turns it on") << QStringLiteral("10") << true << 3;
    }

    void switchOnOpening()
    {
        QFETCH(QString, stored);
        QFETCH(bool, switchedOn);
        QFETCH(int, selectedIndex);
        AppDataBed bed;
        bed.appData.setHDScale(*ScaleTypes::fromRawValue(stored));
        ChangeParametersState state;
        state.setViewModel(&bed.appData);
        // Until hdCardAppeared is called, the state shows off and index 0 whatever is stored;
        // appearing is what reads the stored factor.
        QCOMPARE(state.isHDImage(), false);
        QCOMPARE(state.selectedScaleIndex(), 0);
        state.hdCardAppeared();
        QCOMPARE(state.isHDImage(), switchedOn);
        QCOMPARE(state.selectedScaleIndex(), selectedIndex);
    }

    void onlyApplyStoresTheFactor()
    {
        AppDataBed bed;
        ConsoleCapture console;
        ChangeParametersState state;
        state.setViewModel(&bed.appData);
        // The spy proves that the switch and the picker publish nothing, and that apply publishes
        // exactly once.
        QSignalSpy published(&bed.appData, &AppData::HDScaleChanged);
        state.setIsHDImage(true);
        state.setSelectedScaleIndex(3);
        // The bed's default factor x2 is still stored after picking index 3.
        QCOMPARE(bed.appData.HDScale(), scale("2"));
        QCOMPARE(published.count(), 0);
        state.applySettings();
        QCOMPARE(bed.appData.HDScale(), scale("10"));
        QCOMPARE(published.count(), 1);
        QCOMPARE(console.lines(), QStringList{QStringLiteral("applySettingsTapAction")});
    }

    void switchingOnAgainShowsTheStoredFactor()
    {
        AppDataBed bed;
        bed.appData.setHDScale(scale("8"));
        ChangeParametersState state;
        state.setViewModel(&bed.appData);
        state.setIsHDImage(true);
        QCOMPARE(state.selectedScaleIndex(), 2);
        // Choosing x2 and switching off must write nothing; switching on again restores index 2
        // from the stored x8.
        state.setSelectedScaleIndex(0);
        state.setIsHDImage(false);
        QCOMPARE(state.selectedScaleIndex(), 0);
        QCOMPARE(bed.appData.HDScale(), scale("8"));
        state.setIsHDImage(true);
        QCOMPARE(state.selectedScaleIndex(), 2);
    }

    void pickerLabelsAndItsLook()
    {
        SegmentedControlAppearance &appearance = SegmentedControlAppearance::proxy();
        ChangeParametersState state;
        QCOMPARE(state.scaleLabels(), (QStringList{QStringLiteral("2x"), QStringLiteral("4x"),
                                                   QStringLiteral("8x"), QStringLiteral("10x")}));
        // The picker's look comes from a shared appearance proxy: a cyan tint for the selected
        // segment and black for its title.
        QCOMPARE(appearance.selectedSegmentTintColor(), QColor(0, 255, 255));
        QCOMPARE(appearance.selectedTitleColor(), QColor(Qt::black));
    }
};

QTEST_MAIN(TestChangeParametersState)
#include "tst_changeparametersstate.moc"
