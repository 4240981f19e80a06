#pragma once

#include "LayerView.h"

#include <QPointer>

class QPropertyAnimation;
class RadioKnob;

// A round button whose inner knob shows its status: for true a disc in `themeColor` inset by
// twice the border width, for false a point in the middle, with the border in the same colour.
// A tap flips the status; the button sends no action, its owner reads `status`. A write of
// `status` changes the look on a later turn of the main queue, animated over 0.2 s with the
// phone's ease-in curve: the knob grows or shrinks by a scale transform and the border fades
// to its new colour, so the frames in between cost the scene graph a transform and an opacity.
class RadioButton : public LayerView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QColor themeColor READ themeColor WRITE setThemeColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor disabledColor READ disabledColor WRITE setDisabledColor NOTIFY colorsChanged)
    Q_PROPERTY(QVariant indexPath READ indexPath WRITE setIndexPath NOTIFY indexPathChanged)

public:
    static constexpr int animationMilliseconds = 200;

    explicit RadioButton(QQuickItem *parent = nullptr);

    bool status() const { return m_status; }
    void setStatus(bool status);
    QColor themeColor() const { return m_themeColor; }
    void setThemeColor(const QColor &color);
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor &color);
    QVariant indexPath() const { return m_indexPath; }
    void setIndexPath(const QVariant &indexPath);

    // The knob's frame of a status, for a button of this size and border width.
    QRectF knobFrame(bool status) const;
    // Where the knob is drawn now, in the button's coordinates, mid-animation too.
    Q_INVOKABLE QRectF shownKnobFrame() const;
    QColor knobColor() const;

signals:
    void statusChanged();
    void colorsChanged();
    void indexPathChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;
    void updatePolish() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor colorOf(bool status) const { return status ? m_themeColor : m_disabledColor; }
    void showStatus(bool status);

    bool m_status = false;
    QColor m_themeColor{255, 59, 48};
    QColor m_disabledColor{142, 142, 147};
    QVariant m_indexPath;
    RadioKnob *m_knob;
    QPointer<QPropertyAnimation> m_knobAnimation;
};
