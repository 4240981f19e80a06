/*
 * Tests ComparisonSlider, the geometry of a divider dragged across an area, with an enlarged image
 * shown between the divider and one edge of the area. setupSlider must come first: before it, the
 * location, mask width and end point are 0 and resizes change nothing. Drags go through beginDrag,
 * moveDrag and endDrag, and a drag counts only when it begins on the divider line or its handle.
 * Further cases cover resizing, which keeps the divider's fraction of the width, and mirroring for
 * right-to-left layouts, which moves the mask to the divider's left without moving the divider.
 */
#include "ComparisonSlider.h"

#include <QSignalSpy>
#include <QSizeF>
#include <QTest>

namespace {

// Setup puts the divider at half of each size: x 150 and y 214.
constexpr qreal areaWidth = 300;
constexpr qreal areaHeight = 428;
// Points on the divider as it stands after setup, in the middle of the area.
const QPointF onLine(150, 100);
// Lies 14 right of the divider and 35 above the bottom edge (428 − 20 − 15 = 393); a drag starting
// here must move the divider just as one starting on the line does.
const QPointF onHandle(150 + 14, areaHeight - 20 - 15);

// One finger: down, moves, up. A move is a point in the area's coordinates.
struct Drag {
    QPointF from;
    // Passed to moveDrag in order; in the mirrored case an empty list skips the drag entirely.
    QList<QPointF> moves;
};

} // namespace

// Lets Drag be used as a QTest data column.
Q_DECLARE_METATYPE(Drag)

class TestComparisonSlider : public QObject {
    Q_OBJECT

private slots:
    // Before setup everything is zero. After it, the divider is at the centre (150, 214), the mask
    // covers the right half (300 − 150 = 150), the travel runs from 0 to the area width, and the
    // slider width is 30.
    void setupPutsTheDividerInTheMiddle()
    {
        ComparisonSlider slider;
        QCOMPARE(slider.location(), QPointF(0, 0));
        QCOMPARE(slider.maskWidth(), 0.0);
        slider.setupSlider(areaWidth, areaHeight);
        QCOMPARE(slider.location(), QPointF(150, 214));
        QCOMPARE(slider.maskWidth(), 150.0);
        QCOMPARE(slider.startPoint(), 0.0);
        QCOMPARE(slider.endPoint(), areaWidth);
        QCOMPARE(slider.yPoint(), 214.0);
        QCOMPARE(slider.sliderWidth(), 30.0);
    }

    void dragMovesTheDivider_data()
    {
        QTest::addColumn<Drag>("drag");
        QTest::addColumn<qreal>("x");         // where the divider ends up
        QTest::addColumn<qreal>("maskWidth"); // enlarged image showing right of it

        // The mask width is always the area width minus the divider's x: 300 − 100 = 200.
        QTest::newRow("to x 100 leaves 200")
            << Drag{onLine, {{120, 90}, {100, 90}}} << 100.0 << 200.0;
        QTest::newRow("to x 250 leaves 50") << Drag{onLine, {{250, 300}}} << 250.0 << 50.0;
        QTest::newRow("from the handle") << Drag{onHandle, {{200, onHandle.y()}}} << 200.0 << 100.0;
        // Moves to exactly 0 or 300, or past either edge, are dropped rather than clamped, so the
        // divider keeps the last accepted x. In the round-trip row, 340 and −20 are skipped and 60
        // is taken.
        QTest::newRow("to x 0 is ignored")
            << Drag{onLine, {{120, 100}, {0, 100}}} << 120.0 << 180.0;
        QTest::newRow("to x 300 is ignored")
            << Drag{onLine, {{280, 100}, {300, 100}}} << 280.0 << 20.0;
        QTest::newRow("beyond the edge and back")
            << Drag{onLine, {{280, 100}, {340, 100}, {-20, 100}, {60, 100}}} << 60.0 << 240.0;
        // Every move here stays under 10 from the touch point (150, 100); (143, 104), for example,
        // is about 8.06 away. The drag therefore never starts, and even the 8-point move to x 158
        // does not move the divider.
        QTest::newRow("a move under 10 points is ignored")
            << Drag{onLine, {{158, 100}, {150, 109.9}, {143, 104}}} << 150.0 << 150.0;
        // (156, 108) is exactly 10 from (150, 100) (6 across, 8 down), which starts the drag;
        // after that, the small move to 152 counts.
        QTest::newRow("10 points start it, then every move counts")
            << Drag{onLine, {{156, 108}, {152, 108}}} << 152.0 << 148.0;
        // A drag begins only on the divider: a start at x 100, at x 153 level with the line, or
        // just below the area grabs nothing, whatever the later moves.
        QTest::newRow("a drag beginning off the divider is ignored")
            << Drag{{100, 100}, {{40, 100}, {200, 100}}} << 150.0 << 150.0;
        QTest::newRow("beside the line, level with it, is off the divider")
            << Drag{{150 + 3, 100}, {{200, 100}}} << 150.0 << 150.0;
        QTest::newRow("below the area is off the divider")
            << Drag{{150, areaHeight + 1}, {{200, 100}}} << 150.0 << 150.0;
    }

    void dragMovesTheDivider()
    {
        QFETCH(Drag, drag);
        QFETCH(qreal, x);
        QFETCH(qreal, maskWidth);
        ComparisonSlider slider;
        slider.setupSlider(areaWidth, areaHeight);
        slider.beginDrag(drag.from);
        for (const QPointF &point : drag.moves)
            slider.moveDrag(point);
        slider.endDrag();
        // The finger's height never moves the divider.
        QCOMPARE(slider.location(), QPointF(x, areaHeight / 2));
        QCOMPARE(slider.maskWidth(), maskWidth);
    }

    // updateSlider(299) leaves a 1-point mask. A request for 310 is past the width given to
    // setupSlider, so the divider stays at 299.
    void theTravelEndsAtTheWidthTheSliderWasGiven()
    {
        ComparisonSlider slider;
        slider.setupSlider(areaWidth, areaHeight);
        slider.updateSlider(299);
        QCOMPARE(slider.maskWidth(), 1.0);
        slider.updateSlider(310); // past the width it knows, whatever the area drew meanwhile
        QCOMPARE(slider.location().x(), 299.0);
    }

    void aResizeKeepsTheDividersShareOfTheWidth_data()
    {
        QTest::addColumn<qreal>("dividerX"); // where the divider stood before
        QTest::addColumn<QSizeF>("newSize");
        QTest::addColumn<qreal>("x"); // where it stands after

        // The divider keeps its fraction of the width: 150/300 of 600 is 300, 100/300 of 150 is
        // 50, and 299/300 of 900 is 897. Meanwhile y moves to half the new height.
        QTest::newRow("in the middle, wider") << 150.0 << QSizeF(600, 428) << 300.0;
        QTest::newRow("a third in, narrower and higher") << 100.0 << QSizeF(150, 900) << 50.0;
        QTest::newRow("near the right edge, larger") << 299.0 << QSizeF(900, 1284) << 897.0;
    }

    void aResizeKeepsTheDividersShareOfTheWidth()
    {
        QFETCH(qreal, dividerX);
        QFETCH(QSizeF, newSize);
        QFETCH(qreal, x);
        ComparisonSlider slider;
        slider.setupSlider(areaWidth, areaHeight);
        slider.updateSlider(dividerX);
        slider.resizeSlider(newSize.width(), newSize.height());
        QCOMPARE(slider.location(), QPointF(x, newSize.height() / 2));
        // The enlarged image shows from the divider to the new right edge.
        QCOMPARE(slider.maskWidth(), newSize.width() - x);
        QCOMPARE(slider.endPoint(), newSize.width());
        QCOMPARE(slider.yPoint(), newSize.height() / 2);
        // The travel and the grab follow the new size.
        slider.updateSlider(newSize.width() - 1);
        QCOMPARE(slider.maskWidth(), 1.0);
        // The handle grab point near the new right edge, with y measured from the new height,
        // starts a drag, and the move to a quarter of the width is accepted, so both the travel
        // and the grab follow the new size.
        slider.beginDrag({newSize.width() - 1, newSize.height() - 20 - 15});
        slider.moveDrag({newSize.width() / 4, 10});
        QCOMPARE(slider.location().x(), newSize.width() / 4);
    }

    // Before setup a resize changes nothing. After setup, the fraction survives a resize to zero
    // width: from 60 of 300, the later resize to 600 gives 120.
    void aResizeBeforeTheSetupOrToNothingChangesNothing()
    {
        ComparisonSlider slider;
        slider.resizeSlider(areaWidth, areaHeight);
        QCOMPARE(slider.location(), QPointF(0, 0));
        QCOMPARE(slider.maskWidth(), 0.0);
        QCOMPARE(slider.endPoint(), 0.0);

        slider.setupSlider(areaWidth, areaHeight);
        slider.updateSlider(60);
        slider.resizeSlider(0, areaHeight); // a window made as small as it goes
        slider.resizeSlider(areaWidth * 2, areaHeight);
        QCOMPARE(slider.location().x(), 120.0);
    }

    // Mirrored for a right-to-left language, the divider still stands where the finger is, and
    // the enlarged image shows from the area's left edge to the divider.
    void mirroredTheEnlargedImageShowsLeftOfTheDivider_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<Drag>("drag");
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("maskX");
        QTest::addColumn<qreal>("maskWidth");

        // An empty Drag skips beginDrag, so this row checks the state right after setup: mask from
        // 0 to 150.
        QTest::newRow("after setup, right to left") << true << Drag{} << 150.0 << 0.0 << 150.0;
        QTest::newRow("to x 100, right to left")
            << true << Drag{onLine, {{120, 90}, {100, 90}}} << 100.0 << 0.0 << 100.0;
        QTest::newRow("to x 250, right to left")
            << true << Drag{onLine, {{250, 300}}} << 250.0 << 0.0 << 250.0;
        QTest::newRow("past the edge and back, right to left")
            << true << Drag{onLine, {{280, 100}, {340, 100}, {-20, 100}, {60, 100}}} << 60.0 << 0.0
            << 60.0;
        // Unmirrored, the mask starts at the divider and covers the rest, 300 − 100 = 200.
        QTest::newRow("to x 100, left to right")
            << false << Drag{onLine, {{120, 90}, {100, 90}}} << 100.0 << 100.0 << 200.0;
    }

    void mirroredTheEnlargedImageShowsLeftOfTheDivider()
    {
        QFETCH(bool, mirrored);
        QFETCH(Drag, drag);
        QFETCH(qreal, x);
        QFETCH(qreal, maskX);
        QFETCH(qreal, maskWidth);
        ComparisonSlider slider;
        slider.setMirrored(mirrored);
        slider.setupSlider(areaWidth, areaHeight);
        if (!drag.moves.isEmpty()) {
            slider.beginDrag(drag.from);
            for (const QPointF &point : drag.moves)
                slider.moveDrag(point);
            slider.endDrag();
        }
        QCOMPARE(slider.location(), QPointF(x, areaHeight / 2));
        QCOMPARE(slider.maskX(), maskX);
        QCOMPARE(slider.maskWidth(), maskWidth);
        // A resize keeps the divider's share and the enlarged image on its side of it.
        slider.resizeSlider(areaWidth * 2, areaHeight);
        // Doubling the width doubles x, maskX and maskWidth; for the mirrored round trip, 60
        // becomes 120.
        QCOMPARE(slider.location().x(), 2 * x);
        QCOMPARE(slider.maskX(), 2 * maskX);
        QCOMPARE(slider.maskWidth(), 2 * maskWidth);
    }

    // Switching direction keeps x at 100 and emits maskWidthChanged exactly once, as the mask goes
    // from 200 wide at x 100 to 100 wide at x 0, and switching back restores it. A slider that was
    // never set up still has a mask width of 0 after mirroring.
    void aChangeOfDirectionMovesTheEnlargedImageNotTheDivider()
    {
        ComparisonSlider slider;
        slider.setupSlider(areaWidth, areaHeight);
        slider.updateSlider(100);
        QSignalSpy maskChanged(&slider, &ComparisonSlider::maskWidthChanged);
        slider.setMirrored(true);
        QCOMPARE(maskChanged.size(), 1);
        QCOMPARE(slider.location().x(), 100.0);
        QCOMPARE(slider.maskX(), 0.0);
        QCOMPARE(slider.maskWidth(), 100.0);
        slider.setMirrored(false);
        QCOMPARE(slider.maskX(), 100.0);
        QCOMPARE(slider.maskWidth(), 200.0);
        // Before the setup there is nothing to show on either side.
        ComparisonSlider unset;
        unset.setMirrored(true);
        QCOMPARE(unset.maskWidth(), 0.0);
    }

    // A drag grabs the divider where it stands now. After it moves to 60, a drag from the old
    // centre is ignored and one from (60, 100) moves it. The last moveDrag already updates the
    // location without endDrag.
    void theNextDragStartsWhereTheDividerIs()
    {
        ComparisonSlider slider;
        slider.setupSlider(areaWidth, areaHeight);
        slider.beginDrag(onLine);
        slider.moveDrag({60, 100});
        slider.endDrag();
        slider.beginDrag(onLine); // where the divider was before
        slider.moveDrag({200, 100});
        slider.endDrag();
        QCOMPARE(slider.location().x(), 60.0);
        slider.beginDrag({60, 100});
        slider.moveDrag({200, 100});
        QCOMPARE(slider.location().x(), 200.0);
    }
};

// Runs without an application object; the slider is driven only by direct calls.
QTEST_APPLESS_MAIN(TestComparisonSlider)
#include "tst_comparisonslider.moc"
