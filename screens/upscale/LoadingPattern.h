#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqml.h>

// Where the dots of the loading cover stand at a given time after the cover came up.
//
// Two rings of 20 dots, 18 degrees apart, dot 0 straight above the centre. Each pink dot stands
// `offset` from the centre (negative: upwards) and each cyan dot `offset` + 60. When the cover
// comes up, the offset goes from -100 to -70: dot i waits i × 0.5 s, then moves there and back
// for ever, 0.5 s each way with an ease-in-out curve. The whole pattern turns clockwise at a
// constant speed, one full turn every 5 s, without end.
class LoadingPattern : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int dotCount READ dotCount CONSTANT)
    Q_PROPERTY(qreal outerDotSize READ outerDotSize CONSTANT)
    Q_PROPERTY(qreal innerDotSize READ innerDotSize CONSTANT)

public:
    static constexpr int dotCountValue = 20;
    static constexpr qreal degreesBetweenDots = 18;
    static constexpr qreal outerDotSizeValue = 20;
    static constexpr qreal innerDotSizeValue = 5;
    static constexpr qreal initialOffset = -100;
    static constexpr qreal offsetChange = 30;
    static constexpr qreal innerRingDistance = 60;
    static constexpr qreal delayPerDot = 0.5;
    static constexpr qreal moveDuration = 0.5;
    static constexpr qreal turnDuration = 5;

    explicit LoadingPattern(QObject *parent = nullptr) : QObject(parent) {}

    int dotCount() const { return dotCountValue; }
    qreal outerDotSize() const { return outerDotSizeValue; }
    qreal innerDotSize() const { return innerDotSizeValue; }

    // The offset of pink dot `dot` at `seconds` after the cover came up.
    Q_INVOKABLE static qreal offset(int dot, qreal seconds);
    // The offset of the cyan dot that goes with a pink dot's offset.
    Q_INVOKABLE static qreal innerOffset(qreal offset) { return offset + innerRingDistance; }
    // The pattern's turn in degrees, in [0, 360).
    Q_INVOKABLE static qreal rotation(qreal seconds);
    // A dot's centre relative to the pattern's centre before the pattern turns: `offset`
    // upwards, then turned by the dot's place in its ring. y grows downwards.
    Q_INVOKABLE static QPointF dotCentre(int dot, qreal offset);
};
