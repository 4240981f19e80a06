/*
 * Tests TwoWayBinding in its two modes, calling componentComplete after setup as QML would. With a
 * target object and a property name, the binding mirrors that property and writes straight back to
 * it. Without a target, it keeps its own value and hands each write to its owner through the
 * written signal.
 */
#include "TestBed.h"
#include "TwoWayBinding.h"

#include <QSignalSpy>
#include <QTest>

class TestTwoWayBinding : public QObject {
    Q_OBJECT

private slots:
    void twoWayBindingWithATarget()
    {
        AppDataBed bed;
        TwoWayBinding binding;
        binding.setTarget(&bed.appData);
        binding.setProperty(QStringLiteral("tabSelection"));
        binding.componentComplete();
        QSignalSpy changed(&binding, &TwoWayBinding::valueChanged);
        QSignalSpy written(&binding, &TwoWayBinding::written);
        bed.appData.setTabSelection(2);
        QCOMPARE(binding.value().toInt(), 2);
        // One change on the target gives exactly one valueChanged.
        QCOMPARE(changed.count(), 1);
        binding.write(1);
        QCOMPARE(bed.appData.tabSelection(), 1);
        // A write that reaches the target goes through the property itself, so written stays
        // silent.
        QCOMPARE(written.count(), 0);
    }

    void twoWayBindingWithoutATargetLeavesTheWriteToItsOwner()
    {
        TwoWayBinding binding;
        binding.componentComplete();
        binding.setValue(true);
        QSignalSpy written(&binding, &TwoWayBinding::written);
        binding.write(false);
        // The binding's own value is untouched; only the written signal carries false, for the
        // owner to apply.
        QCOMPARE(binding.value().toBool(), true);
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.first().first().toBool(), false);
    }
};

QTEST_MAIN(TestTwoWayBinding)
#include "tst_twowaybinding.moc"
