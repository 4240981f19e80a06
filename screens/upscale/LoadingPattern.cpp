#include "LoadingPattern.h"

#include <QEasingCurve>

#include <cmath>
#include <numbers>

namespace {
// The phone's ease-in-out curve.
qreal easeInOut(qreal progress)
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve.valueForProgress(progress);
}
} // namespace

qreal LoadingPattern::offset(int dot, qreal seconds)
{
    const qreal moving = seconds - dot * delayPerDot;
    if (moving <= 0)
        return initialOffset;
    const qreal moves = moving / moveDuration;
    const qreal whole = std::floor(moves);
    const qreal along = easeInOut(moves - whole);
    // Even moves go out to the new offset, odd ones come back.
    const bool goingOut = std::fmod(whole, 2.0) == 0;
    return initialOffset + offsetChange * (goingOut ? along : 1 - along);
}

qreal LoadingPattern::rotation(qreal seconds)
{
    if (seconds <= 0)
        return 0;
    return 360 * std::fmod(seconds, turnDuration) / turnDuration;
}

QPointF LoadingPattern::dotCentre(int dot, qreal offset)
{
    const qreal angle = dot * degreesBetweenDots * std::numbers::pi / 180;
    // (0, offset) turned clockwise on the screen by `angle`.
    return {-offset * std::sin(angle), offset * std::cos(angle)};
}
