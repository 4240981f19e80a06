#pragma once

#include <QList>

class QQuickItem;
class QQuickWindow;

// What one pass down a history grid and back up showed.
struct ScrollReport {
    bool reachedBothEnds = false;
    double seconds = 0;
    // Time between one swapped frame and the next, in milliseconds.
    QList<double> frameIntervalsMs;
    // The GUI thread's polish of each frame, as the render loop accounts it: laying out, making
    // cells and building them, in whole milliseconds.
    QList<double> polishMs;
    // The render thread's work on each frame: synchronising, rendering and swapping.
    QList<double> renderMs;
    // Frames in which a cell on screen had no picture yet, out of all frames.
    int framesWithBlankCells = 0;
    int frames = 0;
    // From a picture's item being made to its picture showing, in milliseconds.
    QList<double> pictureWaitsMs;
};

// Scrolls `grid` (the history's ListView) from its top to its end and back at a steady speed, in
// points per second, moving it once per frame the way a dragging finger does, and watches every
// frame. Gives up after `timeoutSeconds`.
ScrollReport scrollThroughHistory(QQuickWindow &window, QQuickItem &grid, double pointsPerSecond,
                                  int timeoutSeconds);

// Waits until every picture of the cells on screen shows; false when that takes over `seconds`.
bool waitForPicturesOnScreen(QQuickItem &grid, int seconds);
