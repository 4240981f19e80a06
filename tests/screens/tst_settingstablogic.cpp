/*
 * Tests SettingsTabState on its own, with a fresh AppDataBed built before each test and dropped
 * after it. The tests check four things: the Terms of use and Privacy Policy rows turn disabled
 * only while their own sheet is up; rowsChanged fires once for each sheet flag that actually
 * changes; the five rows come in a fixed image and title order; and performAction on a row toggles
 * that row's flag. For Preferences that flag lives in the bed's AppData, so that test first binds
 * the state to it with setViewModel.
 */
#include "SettingsTabState.h"
#include "TestBed.h"

#include <QSignalSpy>
#include <QTest>

class TestSettingsTabLogic : public QObject {
    Q_OBJECT

    std::optional<AppDataBed> m_bed;

    // Collects each row's "isDisabled" entry in row order; a row map without that key reads as
    // false through QVariant::toBool.
    static QList<bool> disabledRows(const SettingsTabState &state)
    {
        QList<bool> disabled;
        for (const QVariant &row : state.rows())
            disabled.append(row.toMap().value(QStringLiteral("isDisabled")).toBool());
        return disabled;
    }

private slots:
    void init() { m_bed.emplace(); }
    void cleanup() { m_bed.reset(); }

    void rowsTakeTapsExceptWhileTheirOwnSheetIsUp_data()
    {
        QTest::addColumn<bool>("terms");
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<QList<bool>>("disabled");

        // Positions follow rowsInOrder: index 3 is Terms of use and index 4 is Privacy Policy, so
        // each sheet disables only its own row.
        QTest::newRow("no sheet") << false << false
                                  << QList<bool>{false, false, false, false, false};
        QTest::newRow("terms") << true << false << QList<bool>{false, false, false, true, false};
        QTest::newRow("privacy") << false << true << QList<bool>{false, false, false, false, true};
        QTest::newRow("both") << true << true << QList<bool>{false, false, false, true, true};
    }

    void rowsTakeTapsExceptWhileTheirOwnSheetIsUp()
    {
        QFETCH(bool, terms);
        QFETCH(bool, privacy);
        QFETCH(QList<bool>, disabled);
        SettingsTabState state;
        QSignalSpy rowsChanged(&state, &SettingsTabState::rowsChanged);
        state.setIsTermsOfUseSheetPresented(terms);
        state.setIsPrivacyPolicySheetPresented(privacy);
        // Setting a flag to false on a fresh state emits nothing, so the count equals the number
        // of flags set to true: 0 for "no sheet", 2 for "both".
        QCOMPARE(rowsChanged.size(), int(terms) + int(privacy));
        QCOMPARE(disabledRows(state), disabled);
    }

    void rowsInOrder()
    {
        SettingsTabState state;
        QStringList images;
        QStringList titles;
        for (const QVariant &row : state.rows()) {
            images.append(row.toMap().value(QStringLiteral("image")).toString());
            titles.append(row.toMap().value(QStringLiteral("title")).toString());
        }
        QCOMPARE(images, QStringList({QStringLiteral("pencil"), QStringLiteral("star"),
                                      QStringLiteral("paperplane"), QStringLiteral("doc.on.doc"),
                                      QStringLiteral("lock.doc")}));
        QCOMPARE(titles,
                 QStringList({QStringLiteral("Preferences"), QStringLiteral("Rate Us"),
                              QStringLiteral("Tell a friend"), QStringLiteral("Terms of use"),
                              QStringLiteral("Privacy Policy")}));
    }

    void actionsToggleTheirFlags_data()
    {
        QTest::addColumn<int>("row");

        QTest::newRow("preferences") << int(SettingsTabState::Preferences);
        QTest::newRow("terms") << int(SettingsTabState::TermsOfUse);
        QTest::newRow("privacy") << int(SettingsTabState::PrivacyPolicy);
    }

    // The row is carried as an int because performAction takes an int, and the enum values are
    // cast into the data column.
    void actionsToggleTheirFlags()
    {
        QFETCH(int, row);
        SettingsTabState state;
        // Binding to the bed's AppData is what lets the Preferences action reach
        // showChangePrefLegacy.
        state.setViewModel(&m_bed->appData);
        const auto flag = [&] {
            switch (row) {
            case SettingsTabState::Preferences:
                return m_bed->appData.showChangePrefLegacy();
            case SettingsTabState::TermsOfUse:
                return state.isTermsOfUseSheetPresented();
            // Only PrivacyPolicy reaches this branch, since the data table has just three rows.
            default:
                return state.isPrivacyPolicySheetPresented();
            }
        };
        // The second call must undo the first, which shows each action is a toggle rather than a
        // set.
        state.performAction(row);
        QVERIFY(flag());
        state.performAction(row);
        QVERIFY(!flag());
    }
};

QTEST_MAIN(TestSettingsTabLogic)
#include "tst_settingstablogic.moc"
