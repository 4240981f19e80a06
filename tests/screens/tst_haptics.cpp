/*
 * Checks that HapticsRecorder captures feedback from the QML singleton and from each generator, in
 * call order, named with their style or type, and that recorders nest.
 */
#include "Haptics.h"
#include "HapticsSingleton.h"

#include <QTest>

class TestHaptics : public QObject {
    Q_OBJECT

private slots:
    void hapticsAreRecordedInOrder()
    {
        HapticsRecorder recorder;
        // Calls through the singleton and direct generator calls land in the same record.
        HapticsSingleton::create(nullptr, nullptr)->selectionChanged();
        UIImpactFeedbackGenerator(Haptics::ImpactStyle::soft).impactOccurred();
        UINotificationFeedbackGenerator().notificationOccurred(Haptics::NotificationType::error);
        UINotificationFeedbackGenerator().notificationOccurred(Haptics::NotificationType::success);
        QCOMPARE(recorder.calls(), (QStringList{QStringLiteral("selectionChanged"),
                                                QStringLiteral("impactOccurred(soft)"),
                                                QStringLiteral("notificationOccurred(error)"),
                                                QStringLiteral("notificationOccurred(success)")}));
    }

    void aRecorderHandsBackToTheOneBeforeIt()
    {
        HapticsRecorder outer;
        {
            // While inner lives it takes every call; once it is destroyed, outer records again,
            // without the call made during inner.
            HapticsRecorder inner;
            UISelectionFeedbackGenerator().selectionChanged();
            QCOMPARE(inner.calls().size(), 1);
        }
        UIImpactFeedbackGenerator(Haptics::ImpactStyle::rigid).impactOccurred();
        QCOMPARE(outer.calls(), QStringList{QStringLiteral("impactOccurred(rigid)")});
    }
};

QTEST_MAIN(TestHaptics)
#include "tst_haptics.moc"
