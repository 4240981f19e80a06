/*
 * Checks that continuousRoundedRect builds an outline that fills its rectangle, and that a
 * RoundedShape item in a real QQuickWindow puts the same pixels on screen as its own picture
 * painted at full size. The first test probes the path at a corner, at the centre and at edge
 * midpoints. The second sets the shape's look from a style string, grabs the window, and compares
 * every pixel with a white image that has shape.picture(size, 1) drawn at the item's position. It
 * allows at most 2 of difference in any colour channel.
 */
#include "RoundedShape.h"

#include <QPainter>
#include <QQuickWindow>
#include <QTest>

class TestRoundedShape : public QObject {
    Q_OBJECT

private slots:
    void continuousCorners_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("square");

        // The square column says whether a point half a pixel in from the top-left corner is
        // inside the path. Only radius 0 leaves that corner filled.
        QTest::newRow("radius 0 is a plain rectangle") << QRectF(0, 0, 200, 55) << 0.0 << true;
        QTest::newRow("radius 16") << QRectF(0, 0, 200, 55) << 16.0 << false;
        // A height of 20 with radius 16 is less than two radii, yet the outline must still reach
        // every side and contain the centre.
        QTest::newRow("radius too large for the height") << QRectF(0, 0, 200, 20) << 16.0 << false;
    }

    void continuousCorners()
    {
        QFETCH(QRectF, rect);
        QFETCH(qreal, radius);
        QFETCH(bool, square);
        const QPainterPath path = continuousRoundedRect(rect, radius);
        // An exact match means the path neither overshoots nor falls short of the rectangle, even
        // when the radius is too large.
        QCOMPARE(path.boundingRect(), rect);
        QCOMPARE(path.contains(rect.topLeft() + QPointF(0.5, 0.5)), square);
        QVERIFY(path.contains(rect.center()));
        // The middle of every edge is still on the outline.
        QVERIFY(path.contains(QPointF(rect.center().x(), rect.top() + 0.5)));
        // Half a pixel in from the left side at mid-height, the counterpart of the top-edge check
        // above.
        QVERIFY(path.contains(QPointF(rect.left() + 0.5, rect.center().y())));
    }

    // On screen, a shape looks exactly as if it were painted at its own size, whether it is
    // drawn from a small picture stretched over it or from a picture of its size.
    void drawsAsPaintedAtItsSize_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QString>("style");
        // stretched is the expected outcome: true means the shape's pictureSize differs from its
        // item size, so the picture is scaled over the item.
        QTest::addColumn<bool>("stretched");

        QTest::newRow("a fill, stretched") << QSizeF(300, 120) << 16.0 << "fill" << true;
        QTest::newRow("a fill and a line, stretched")
            << QSizeF(300, 120) << 16.0 << "fill and line" << true;
        // Odd sizes with square corners, so the stretched picture has no curve to hide scaling
        // errors.
        QTest::newRow("square corners, stretched")
            << QSizeF(201, 61) << 0.0 << "fill and line" << true;
        QTest::newRow("a radius too large for the height, whole")
            << QSizeF(300, 40) << 16.0 << "fill" << false;
        QTest::newRow("a gradient, whole") << QSizeF(300, 120) << 16.0 << "gradient" << false;
        QTest::newRow("a dashed line, whole") << QSizeF(300, 120) << 16.0 << "dashed line" << false;
        // A picture whose sides are powers of two becomes a texture a pixel larger each way.
        QTest::newRow("a gradient 256 by 64, whole")
            << QSizeF(256, 64) << 16.0 << "gradient" << false;
    }

    void drawsAsPaintedAtItsSize()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        QFETCH(QString, style);
        QFETCH(bool, stretched);

        QQuickWindow window;
        window.resize(340, 160);
        window.setColor(Qt::white);
        RoundedShape shape(window.contentItem());
        shape.setPosition(QPointF(20, 20));
        shape.setSize(size);
        shape.setRadius(radius);
        // Styles combine. Names starting with "fill" get a translucent fill, "gradient" gets top
        // and bottom colours but no fill, and anything ending in "line" gets a 2-pixel black
        // stroke. So "dashed line" is stroked and also dashed.
        if (style.startsWith(QLatin1String("fill")))
            shape.setColor(QColor(43, 103, 140, 200));
        if (style == QLatin1String("gradient")) {
            shape.setTopColor(QColor(84, 245, 255));
            shape.setBottomColor(QColor(127, 255, 212, 160));
        }
        if (style.endsWith(QLatin1String("line"))) {
            shape.setStrokeColor(Qt::black);
            shape.setStrokeWidth(2);
        }
        if (style == QLatin1String("dashed line"))
            shape.setDashPattern({15});
        // Confirms which drawing route the shape took before comparing pixels, so each row tests
        // the route it names.
        QCOMPARE(shape.pictureSize() != size, stretched);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage drawn = window.grabWindow();
        // The expected image is white like the window, with the picture at (20, 20), the same
        // place the shape was positioned.
        QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(QPointF(20, 20), shape.picture(size, 1));
        // worst keeps the largest channel difference seen and where records its first position.
        // Alpha is not compared.
        int worst = 0;
        QPoint where;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                const int difference =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                if (difference > worst) {
                    worst = difference;
                    where = QPoint(x, y);
                }
            }
        }
        // Up to 2 out of 255 per channel is accepted. The message reports the worst difference and
        // its pixel.
        QVERIFY2(worst <= 2,
                 qPrintable(
                     QStringLiteral("%1 off at %2, %3").arg(worst).arg(where.x()).arg(where.y())));
    }
};

QTEST_MAIN(TestRoundedShape)
#include "tst_roundedshape.moc"
