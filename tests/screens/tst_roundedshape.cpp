#include "RoundedShape.h"

#include <QTest>

class TestRoundedShape : public QObject {
    Q_OBJECT

private slots:
    void continuousCorners_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("square");

        QTest::newRow("radius 0 is a plain rectangle") << QRectF(0, 0, 200, 55) << 0.0 << true;
        QTest::newRow("radius 16") << QRectF(0, 0, 200, 55) << 16.0 << false;
        QTest::newRow("radius too large for the height") << QRectF(0, 0, 200, 20) << 16.0 << false;
    }

    void continuousCorners()
    {
        QFETCH(QRectF, rect);
        QFETCH(qreal, radius);
        QFETCH(bool, square);
        const QPainterPath path = continuousRoundedRect(rect, radius);
        QCOMPARE(path.boundingRect(), rect);
        QCOMPARE(path.contains(rect.topLeft() + QPointF(0.5, 0.5)), square);
        QVERIFY(path.contains(rect.center()));
        // The middle of every edge is still on the outline.
        QVERIFY(path.contains(QPointF(rect.center().x(), rect.top() + 0.5)));
        QVERIFY(path.contains(QPointF(rect.left() + 0.5, rect.center().y())));
    }
};

QTEST_MAIN(TestRoundedShape)
#include "tst_roundedshape.moc"
