#pragma once

#include "LayerView.h"

#include <QImage>
#include <QUrl>

// An on/off switch of the phone's size (51 × 31) whose tap flips it. `offTint` colours it while
// off (its tint and background, with the corners rounded to half its height); `thumbImage`
// fills the thumb with the picture as a pattern.
class BaseSwitch : public LayerView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY toggled)
    Q_PROPERTY(QColor onTintColor READ onTintColor WRITE setOnTintColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor offTint READ offTint WRITE setOffTint NOTIFY appearanceChanged)
    Q_PROPERTY(QColor tintColor READ tintColor NOTIFY appearanceChanged)
    Q_PROPERTY(QUrl thumbImage READ thumbImage WRITE setThumbImage NOTIFY appearanceChanged)

public:
    explicit BaseSwitch(QQuickItem *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QColor onTintColor() const { return m_onTintColor; }
    void setOnTintColor(const QColor &color);
    // Invalid while none was written.
    QColor offTint() const { return m_offTint; }
    void setOffTint(const QColor &color);
    QColor tintColor() const { return m_tintColor; }
    QUrl thumbImage() const { return m_thumbImage; }
    // An empty address takes the pattern away: the thumb is white again.
    void setThumbImage(const QUrl &image);

signals:
    void toggled();
    void appearanceChanged();

protected:
    void paintContent(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_on = false;
    QColor m_onTintColor{52, 199, 89};
    QColor m_offTint;
    // The phone's off track.
    QColor m_tintColor{120, 120, 128, 41};
    QUrl m_thumbImage;
    QImage m_thumbPattern;
};
