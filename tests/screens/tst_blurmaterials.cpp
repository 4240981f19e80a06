/*
 * Checks the blur material lookup: which style numbers have a material, and that thicker materials
 * have both a larger blur radius and a more opaque wash.
 */
#include "BlurMaterials.h"

#include <QTest>

class TestBlurMaterials : public QObject {
    Q_OBJECT

private slots:
    // Known styles must map to a material. 8 lies between known styles but has no entry, so the
    // lookup must return empty for it.
    void blurMaterials_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("known");

        QTest::newRow("ultra-thin") << 6 << true;
        QTest::newRow("thin") << 7 << true;
        QTest::newRow("thick") << 9 << true;
        QTest::newRow("regular, unused") << 8 << false;
    }

    void blurMaterials()
    {
        QFETCH(int, style);
        QFETCH(bool, known);
        // Each known material must both blur and tint, so its radius and its wash alpha must both
        // be above zero.
        const std::optional<BlurMaterial> material = blurMaterial(style);
        QCOMPARE(material.has_value(), known);
        if (known) {
            QVERIFY(material->radius > 0);
            QVERIFY(material->wash.alpha() > 0);
        }
    }

    void thickerMaterialsHideMore()
    {
        const BlurMaterial ultraThin = *blurMaterial(BlurMaterials::SystemUltraThinMaterial);
        const BlurMaterial thin = *blurMaterial(BlurMaterials::SystemThinMaterial);
        const BlurMaterial thick = *blurMaterial(BlurMaterials::SystemThickMaterial);
        // The ordering is strict at each step: equal values between neighbours fail.
        QVERIFY(ultraThin.radius < thin.radius && thin.radius < thick.radius);
        QVERIFY(ultraThin.wash.alpha() < thin.wash.alpha());
        QVERIFY(thin.wash.alpha() < thick.wash.alpha());
    }
};

QTEST_MAIN(TestBlurMaterials)
#include "tst_blurmaterials.moc"
