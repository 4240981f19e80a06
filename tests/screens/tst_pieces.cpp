/*
 * Loads small QML scenes of shared pieces in a ScreenFixture and checks them through properties,
 * scene geometry and grabbed pixels. The scenes cover the tab bar's selection, colours, haptics
 * and shape, a dashed border, the advanced parameters card, a blur view, and the loading cover's
 * dots in both stopped and running scenes. Each test builds its own fixture, so nothing carries
 * between tests. Where haptics matter, a HapticsRecorder is created before the scene and its calls
 * list is read afterwards.
 */
#include "Haptics.h"
#include "ScreenFixture.h"
#include "TestSupport.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// Static plugin imports, so the scenes' QML modules resolve inside the test binary.
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

namespace {
const QString tabBarScene = QStringLiteral("TabBarScene");

// Grey below 40 counts as dark and above 120 as light; anti-aliased pixels in between are neither,
// so they fail both checks.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 40;
}

bool isLight(QRgb pixel)
{
    return qGray(pixel) > 120;
}

// Reads the colour the tab's content item draws with, finding the tab by its tabButtonN object
// name.
QColor foregroundOf(ScreenFixture &screen, int item)
{
    QQuickItem *button = screen.find(QStringLiteral("tabButton%1").arg(item));
    return button->property("contentItem")
        .value<QQuickItem *>()
        ->property("foreground")
        .value<QColor>();
}
} // namespace

class TestPieces : public QObject {
    Q_OBJECT

private slots:
    void everyTapSelectsItsItemWithOneHaptic()
    {
        HapticsRecorder haptics;
        ScreenFixture screen(tabBarScene);
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        // The colours of the selected and the unselected tabs.
        const QColor accent(0x2B, 0x67, 0x8C);
        const QColor grey(0x61, 0x61, 0x61);
        // Item 2 is tapped twice in a row: the haptic count still rises by one, so a tap gives a
        // haptic even when the selection stays the same.
        const QList<int> taps = {1, 2, 2, 0, 1};
        for (int i = 0; i < taps.size(); ++i) {
            screen.tap(screen.find(QStringLiteral("tabButton%1").arg(taps[i])));
            QCOMPARE(screen.root()->property("selection").toInt(), taps[i]);
            QCOMPARE(haptics.calls().size(), i + 1);
            for (int item = 0; item < 3; ++item)
                QCOMPARE(foregroundOf(screen, item), item == taps[i] ? accent : grey);
        }
        // Each recorded call must be selectionChanged, one per tap.
        QVERIFY(haptics.calls().count(QStringLiteral("selectionChanged")) == taps.size());
    }

    void selectionFromOutsideMovesTheColour_data()
    {
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("coloured");

        QTest::newRow("history") << 1 << 1;
        QTest::newRow("upscale") << 0 << 0;
        // A selection outside 0 to 2 colours no tab; −1 matches no item index.
        QTest::newRow("out of range") << 3 << -1;
        QTest::newRow("negative") << -1 << -1;
    }

    void selectionFromOutsideMovesTheColour()
    {
        QFETCH(int, selection);
        QFETCH(int, coloured);
        HapticsRecorder haptics;
        ScreenFixture screen(tabBarScene);
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        screen.root()->setProperty("selection", selection);
        for (int item = 0; item < 3; ++item)
            QCOMPARE(foregroundOf(screen, item),
                     item == coloured ? QColor(0x2B, 0x67, 0x8C) : QColor(0x61, 0x61, 0x61));
        // Setting the selection from outside plays no haptic.
        QVERIFY(haptics.calls().isEmpty());
    }

    void theBarIs76HighWithRadius16()
    {
        ScreenFixture screen(tabBarScene);
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        QQuickItem *bar = screen.find(QStringLiteral("bar"));
        const QRectF frame = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        // The bar stands 16 in from each side and 10 above the window's bottom, and is 76 high.
        QCOMPARE(frame, QRectF(16, ScreenFixture::windowHeight - 10 - 76,
                               ScreenFixture::windowWidth - 32, 76));
        QCOMPARE(bar->property("cornerRadius").toReal(), 16.0);
        const QImage image = screen.grab();
        const int left = int(frame.left());
        const int top = int(frame.top());
        // A QRectF's right edge is left plus width, so subtracting one lands on the last pixel
        // inside the bar.
        const int right = int(frame.right()) - 1;
        const int bottom = int(frame.bottom()) - 1;
        // The corners are cut away, the rounding ends about 1.5 radii along the edges.
        for (const QPoint corner :
             {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)})
            QVERIFY2(isDark(image.pixel(corner)),
                     qPrintable(QString::number(image.pixel(corner), 16)));
        // Two pixels in diagonally from the corner is still cut away, while 16 in is inside. 25
        // along either edge, just past 1.5 × 16 = 24, is already straight edge.
        QVERIFY(isDark(image.pixel(left + 2, top + 2)));
        QVERIFY(isLight(image.pixel(left + 16, top + 16)));
        QVERIFY(isLight(image.pixel(left + 25, top)));
        QVERIFY(isLight(image.pixel(left, top + 25)));
        QVERIFY(isLight(image.pixel(left + 1, int(frame.center().y()))));
        // One pixel outside the left edge shows the dark background, which makes the light pixel
        // just inside it a real edge.
        QVERIFY(isDark(image.pixel(left - 1, int(frame.center().y()))));
        // The items share the bar's width equally.
        for (int item = 0; item < 3; ++item) {
            QQuickItem *button = screen.find(QStringLiteral("tabButton%1").arg(item));
            // The bar keeps 8 of padding on each side, and the three tabs split the rest: a bar
            // width w gives (w − 16) / 3 per tab.
            QCOMPARE(button->width(), (frame.width() - 2 * 8) / 3);
            QVERIFY(button->height() <= 76);
        }
    }

    void theDashedLineStaysInsideItsFrame()
    {
        ScreenFixture screen(QStringLiteral("DashedBorderScene"));
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        const QImage image = screen.grab();
        // Where the scene places the dashed border.
        const QRect frame(40, 60, 300, 200);
        int inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 250) {
                    QVERIFY2(frame.contains(x, y),
                             qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
                    ++inside;
                }
        QVERIFY(inside > 0);
        // The line runs along the frame's very edge, in dashes: 15 drawn, 15 left out.
        int dashStarts = 0;
        bool inked = false;
        // Counts the changes from blank to ink along the top edge. At a period of 30, 300 pixels
        // hold 10 dashes; allowing 8 to 10 leaves room for where the pattern starts and ends.
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const bool ink = qGray(image.pixel(x, frame.top())) < 128;
            if (ink && !inked)
                ++dashStarts;
            inked = ink;
        }
        QVERIFY2(dashStarts >= 8 && dashStarts <= 10, qPrintable(QString::number(dashStarts)));
    }

    void advancedParametersNeverWiderThan200()
    {
        ScreenFixture screen(QStringLiteral("AdvancedParametersScene"));
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        QQuickItem *wide = screen.find(QStringLiteral("wide"));
        // findChild searches recursively, by object name.
        QQuickItem *card = wide->findChild<QQuickItem *>(QStringLiteral("card"));
        QCOMPARE(wide->width(), qreal(ScreenFixture::windowWidth));
        QCOMPARE(card->width(), 200.0);
        // The card is 200 wide and centred in the full-width instance.
        QCOMPARE(card->mapToScene(QPointF()).x(), (ScreenFixture::windowWidth - 200) / 2.0);
        QQuickItem *narrow = screen.find(QStringLiteral("narrow"));
        QCOMPARE(narrow->findChild<QQuickItem *>(QStringLiteral("card"))->width(), 150.0);
        // The small ring sits in the middle of the hexagon, at the card's top trailing corner.
        QQuickItem *hexagon = wide->findChild<QQuickItem *>(QStringLiteral("hexagon"));
        QQuickItem *circle = wide->findChild<QQuickItem *>(QStringLiteral("circle"));
        QCOMPARE(hexagon->height(), 16.0);
        QCOMPARE(circle->height(), 6.0);
        QCOMPARE(ScreenFixture::centreOf(hexagon), ScreenFixture::centreOf(circle));
        const QRectF hexagonFrame = hexagon->mapRectToScene(QRectF(0, 0, hexagon->width(), 16));
        const QRectF cardFrame = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // The hexagon's right edge lies 16 inside the card's right edge.
        QCOMPARE(hexagonFrame.right(), cardFrame.right() - 16);
    }

    void blurViewKeepsWhatItWasMadeWith()
    {
        ScreenFixture screen(QStringLiteral("BlurViewScene"));
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        QQuickItem *blur = screen.find(QStringLiteral("blur"));
        QTRY_VERIFY(blur->property("isBlurring").toBool());
        // Once blurring, later changes to style and colour leave madeStyle and madeColor as they
        // were, at 6 and white at 0.6 alpha.
        blur->setProperty("style", 9);
        blur->setProperty("color", QColor(Qt::red));
        QCOMPARE(blur->property("madeStyle").toInt(), 6);
        QCOMPARE(blur->property("madeColor").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.6));
        QTest::qWait(100);
        const QImage image = screen.grab();
        // Behind, black meets white in one step at x 195; in front, the step is spread over
        // many pixels, washed out and still grey, not red.
        QCOMPARE(qGray(image.pixel(194, 50)), 0);
        QCOMPARE(qGray(image.pixel(195, 50)), 255);
        const int darkest = qGray(image.pixel(50, 200));
        const int lightest = qGray(image.pixel(340, 200));
        // Washed out by the white tint, so even the darkest side stays above 150, yet a difference
        // of more than 30 remains from end to end.
        QVERIFY2(darkest > 150 && lightest > darkest + 30,
                 qPrintable(QStringLiteral("%1 to %2").arg(darkest).arg(lightest)));
        int spread = 0;
        for (int x = 50; x < 340; ++x) {
            const QRgb pixel = image.pixel(x, 200);
            // Red close to blue means no red tint reached the picture.
            QVERIFY2(std::abs(qRed(pixel) - qBlue(pixel)) < 8, "the colour changed after making");
            const int gray = qGray(pixel);
            // Pixels more than 5 away from both ends count as part of the spread step; more than
            // 15 of them shows the edge has been blurred wide.
            if (gray > darkest + 5 && gray < lightest - 5)
                ++spread;
        }
        QVERIFY2(spread > 15, qPrintable(QString::number(spread)));
    }

    void loadingDotsStandOnTheirRings_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("turn");
        QTest::addColumn<double>("firstPinkRadius");
        QTest::addColumn<double>("lastPinkRadius");

        // At the start: radius 100 and 40, no turn. After 1.25 s: a quarter turn, dot 0 half way
        // out on its third move, dot 19 still waiting for its turn to move.
        QTest::newRow("at the start") << 0.0 << 0.0 << 100.0 << 100.0;
        // At 1.25 s dot 0 is halfway out at 85, while dot 19 still waits at 100. At 10 s the turn
        // is full, so the angle reads 0 again, and dot 19 is fully out at 70.
        QTest::newRow("after 1.25 s") << 1.25 << 90.0 << 85.0 << 100.0;
        QTest::newRow("after 10 s") << 10.0 << 0.0 << 100.0 << 70.0;
    }

    void loadingDotsStandOnTheirRings()
    {
        QFETCH(double, seconds);
        QFETCH(double, turn);
        QFETCH(double, firstPinkRadius);
        QFETCH(double, lastPinkRadius);
        ScreenFixture screen(QStringLiteral("StoppedLoadingCoverScene"));
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        screen.find(QStringLiteral("cover"))->setProperty("elapsed", seconds);
        const QPointF centre(ScreenFixture::windowWidth / 2.0, ScreenFixture::windowHeight / 2.0);
        for (int dot = 0; dot < 20; ++dot) {
            // Each dot's place is 18° apart plus the pattern's turn, measured clockwise from
            // straight up. The ray is (sin, −cos) because y grows downward.
            const double angle = (dot * 18 + turn) * M_PI / 180;
            // Only dots 0 and 19 have known radii in the rows; −1 skips the radius check for the
            // rest.
            const double pinkRadius =
                dot == 0 ? firstPinkRadius : (dot == 19 ? lastPinkRadius : -1);
            QQuickItem *pink = screen.find(QStringLiteral("outerDot%1").arg(dot));
            QQuickItem *cyan = screen.find(QStringLiteral("innerDot%1").arg(dot));
            QCOMPARE(pink->width(), 20.0);
            QCOMPARE(cyan->width(), 5.0);
            const QPointF pinkAt = ScreenFixture::centreOf(pink) - centre;
            const QPointF cyanAt = ScreenFixture::centreOf(cyan) - centre;
            // Every dot on the ray of its place in the ring, turned with the pattern.
            const QPointF ray(std::sin(angle), -std::cos(angle));
            const double pinkDistance = QPointF::dotProduct(pinkAt, ray);
            const double cyanDistance = QPointF::dotProduct(cyanAt, ray);
            // A cross product near zero puts the dot on the line through the centre along its ray.
            QVERIFY(std::abs(pinkAt.x() * ray.y() - pinkAt.y() * ray.x()) < 0.01);
            QVERIFY(std::abs(cyanAt.x() * ray.y() - cyanAt.y() * ray.x()) < 0.01);
            // The inner dot stands 60 nearer the centre along the same ray.
            QVERIFY2(std::abs(pinkDistance - cyanDistance - 60) < 0.01,
                     qPrintable(QString::number(dot)));
            if (pinkRadius > 0)
                QVERIFY2(std::abs(pinkDistance - pinkRadius) < 0.01,
                         qPrintable(QStringLiteral("dot %1 at %2").arg(dot).arg(pinkDistance)));
        }
        // At the start dot 0 stands exactly 100 above the window's centre, which also shows the
        // pattern is centred.
        if (seconds == 0) {
            const QPointF top = ScreenFixture::centreOf(screen.find(QStringLiteral("outerDot0")));
            QCOMPARE(top, centre - QPointF(0, 100));
        }
    }

    void theLoadingCoverRunsOnItsOwn()
    {
        ScreenFixture screen(QStringLiteral("LoadingCoverScene"));
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        QQuickItem *cover = screen.find(QStringLiteral("cover"));
        // Nothing sets elapsed here, so its growth shows the cover animates by itself, and the
        // pattern has turned as a result.
        QTRY_VERIFY(cover->property("elapsed").toDouble() > 0.2);
        QVERIFY(screen.find(QStringLiteral("pattern"))->rotation() > 0);
    }
};

QTEST_MAIN(TestPieces)
#include "tst_pieces.moc"
