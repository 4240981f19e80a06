/*
 * Checks LoadingPattern's pure functions against worked numbers, calling them directly without a
 * scene. The rows cover the radial offset of each outer dot over time, the rotation of the whole
 * pattern, where a dot stands for a given offset and index, and the inner ring's offset.
 */
#include "LoadingPattern.h"

#include <QTest>

#include <cmath>

// Where the loading cover's dots stand and how the pattern turns over time.
class TestLoadingPattern : public QObject {
    Q_OBJECT

private slots:
    void dotOffsets_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("offset");

        // Dot 0 moves from −100 to −70 and back within one second, reaching halfway at 0.25 s, and
        // then repeats.
        QTest::newRow("dot 0 at the start") << 0 << 0.0 << -100.0;
        QTest::newRow("dot 0 half way out") << 0 << 0.25 << -85.0;
        QTest::newRow("dot 0 all the way out") << 0 << 0.5 << -70.0;
        QTest::newRow("dot 0 half way back") << 0 << 0.75 << -85.0;
        QTest::newRow("dot 0 back in") << 0 << 1.0 << -100.0;
        QTest::newRow("dot 0 out again") << 0 << 1.5 << -70.0;
        // The phone's ease-in-out curve is slow at both ends.
        QTest::newRow("dot 0 a tenth into its move") << 0 << 0.05 << -99.41;
        // Each dot starts half a second after the one before it: dot 1 at 0.75 s is where dot 0
        // was at 0.25 s, and dot 19 waits 19 × 0.5 = 9.5 s.
        QTest::newRow("dot 1 still waiting") << 1 << 0.5 << -100.0;
        QTest::newRow("dot 1 half way out") << 1 << 0.75 << -85.0;
        QTest::newRow("dot 19 waits 9.5 seconds") << 19 << 9.5 << -100.0;
        QTest::newRow("dot 19 out at 10 seconds") << 19 << 10.0 << -70.0;
    }

    void dotOffsets()
    {
        QFETCH(int, dot);
        QFETCH(double, seconds);
        QFETCH(double, offset);
        // The tolerance of 0.01 covers expected values given to two decimals.
        QVERIFY2(std::abs(LoadingPattern::offset(dot, seconds) - offset) < 0.01,
                 qPrintable(QString::number(LoadingPattern::offset(dot, seconds))));
    }

    void patternTurns_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("degrees");

        // 72 degrees per second: 1.25 s gives 90°, and 5 s completes a turn, which must come back
        // as 0 rather than 360.
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("a quarter turn") << 1.25 << 90.0;
        QTest::newRow("half a turn") << 2.5 << 180.0;
        QTest::newRow("a full turn starts again") << 5.0 << 0.0;
        QTest::newRow("second turn") << 6.25 << 90.0;
    }

    void patternTurns()
    {
        QFETCH(double, seconds);
        QFETCH(double, degrees);
        QCOMPARE(LoadingPattern::rotation(seconds), degrees);
    }

    void dotPlaces_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QPointF>("centre");

        // Dots stand 18° apart, clockwise from straight up, and the offset is the distance upward
        // before turning. Dot 5 at 90° lands at (100, 0); dot 15 at 270° with −40 lands at (−40,
        // 0).
        QTest::newRow("dot 0 straight above") << 0 << -100.0 << QPointF(0, -100);
        QTest::newRow("dot 5 to the right, a quarter on") << 5 << -100.0 << QPointF(100, 0);
        QTest::newRow("dot 10 straight below") << 10 << -100.0 << QPointF(0, 100);
        QTest::newRow("dot 15 to the left") << 15 << -40.0 << QPointF(-40, 0);
        QTest::newRow("dot 1 at 18 degrees")
            << 1 << -100.0 << QPointF(100 * std::sin(M_PI / 10), -100 * std::cos(M_PI / 10));
    }

    void dotPlaces()
    {
        QFETCH(int, dot);
        QFETCH(double, offset);
        QFETCH(QPointF, centre);
        const QPointF place = LoadingPattern::dotCentre(dot, offset);
        QVERIFY2(std::abs(place.x() - centre.x()) < 1e-9 && std::abs(place.y() - centre.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(place.x()).arg(place.y())));
    }

    void innerRingStaysSixtyInside()
    {
        // The inner offset is the outer one plus 60: −100 gives −40 and −70 gives −10.
        QCOMPARE(LoadingPattern::innerOffset(-100), -40.0);
        QCOMPARE(LoadingPattern::innerOffset(-70), -10.0);
    }
};

QTEST_MAIN(TestLoadingPattern)
#include "tst_loadingpattern.moc"
