#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

// The divider of the result screen's comparison area, in the area's coordinates: where it stands,
// which part of the enlarged image shows beside it, and the drag that moves it. The picked photo
// is on the leading side of the divider and the enlarged image on the trailing one: right of it,
// or left of it while mirrored for a right-to-left language, where a reader starts on the right.
// A drag must begin on the divider's lines or handle and counts only once it has moved 10 points;
// the divider then follows the finger strictly inside the area and stays put while the finger is
// outside. When the area takes a new size (a desktop window is resized at any time) the divider
// keeps its share of the width, so it stays on the edge of the enlarged image.
class ComparisonSlider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPointF location READ location NOTIFY locationChanged)
    // The shown part of the enlarged image: from maskX, maskWidth wide.
    Q_PROPERTY(qreal maskX READ maskX NOTIFY maskWidthChanged)
    Q_PROPERTY(qreal maskWidth READ maskWidth NOTIFY maskWidthChanged)
    Q_PROPERTY(bool mirrored READ isMirrored WRITE setMirrored NOTIFY mirroredChanged)
    Q_PROPERTY(qreal startPoint READ startPoint CONSTANT)
    Q_PROPERTY(qreal endPoint READ endPoint NOTIFY endPointChanged)
    Q_PROPERTY(qreal yPoint READ yPoint NOTIFY yPointChanged)
    Q_PROPERTY(qreal sliderWidth READ sliderWidth CONSTANT)

public:
    // The handle's side; the lines are 4 points wide, the one below the handle 20 points long.
    static constexpr qreal handleSide = 30;
    static constexpr qreal lineWidth = 4;
    static constexpr qreal lowerLineLength = 20;
    static constexpr qreal minimumDragDistance = 10;

    using QObject::QObject;

    QPointF location() const { return m_location; }
    qreal maskX() const { return m_mirrored ? 0 : m_location.x(); }
    // The enlarged image shows from the divider to the trailing edge.
    qreal maskWidth() const { return m_mirrored ? m_location.x() : m_endPoint - m_location.x(); }
    bool isMirrored() const { return m_mirrored; }
    // The divider stays where it is; the enlarged image changes sides.
    void setMirrored(bool mirrored);
    qreal startPoint() const { return m_startPoint; }
    qreal endPoint() const { return m_endPoint; }
    qreal yPoint() const { return m_yPoint; }
    qreal sliderWidth() const { return handleSide; }

    // Called once, when the area first comes on screen with its size: the divider goes to the
    // middle and its travel ends at the right edge.
    Q_INVOKABLE void setupSlider(qreal width, qreal height);
    // The area took a new size after it came on screen: the divider keeps its share of the width
    // and stays centred in the height, and its travel ends at the new right edge. Before the
    // setup, or for an empty area, nothing changes.
    Q_INVOKABLE void resizeSlider(qreal width, qreal height);
    // Moves the divider to `x` when 0 < x < the area's width; any other x changes nothing.
    void updateSlider(qreal x);

    // A finger went down at `point`; the drag is the divider's only when the point lies on it.
    Q_INVOKABLE void beginDrag(QPointF point);
    Q_INVOKABLE void moveDrag(QPointF point);
    Q_INVOKABLE void endDrag();

    // Whether `point` lies on the divider's lines or handle as they stand now.
    bool isOnDivider(QPointF point) const;

signals:
    void locationChanged();
    void maskWidthChanged();
    void mirroredChanged();
    void endPointChanged();
    void yPointChanged();

private:
    void setLocation(QPointF location);

    QPointF m_location;
    bool m_mirrored = false;
    qreal m_startPoint = 0;
    qreal m_endPoint = 0;
    qreal m_yPoint = 0;
    // The area's height, where the divider's lower end stands.
    qreal m_height = 0;
    std::optional<QPointF> m_dragStart;
    bool m_dragging = false;
};
