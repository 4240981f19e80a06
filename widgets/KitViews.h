#pragma once

#include "LayerView.h"

#include <QFont>
#include <QImage>
#include <QUrl>

// A plain view of the kit. It rounds its corners on a later turn of the main queue than the
// write of roundCorners, and lays itself out again after rounding.
class StandardView : public LayerView {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StandardView(QQuickItem *parent = nullptr) : LayerView(Rounding::OnALaterTurn, parent)
    {}
};

// A list's frame: the layer around rows that the scene puts inside; it clips them.
class StandardTableView : public LayerView {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StandardTableView(QQuickItem *parent = nullptr) : LayerView(parent) { setClip(true); }
};

// A picture stretched over the view, under its layer's border.
class BaseImageView : public LayerView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit BaseImageView(QQuickItem *parent = nullptr) : LayerView(parent) {}

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);

signals:
    void sourceChanged();

protected:
    void paintContent(QPainter &painter) override;

private:
    QUrl m_source;
    QImage m_image;
};

class StandardImageView : public BaseImageView {
    Q_OBJECT
    QML_ELEMENT

public:
    using BaseImageView::BaseImageView;
};

// One line of text, left aligned and centred vertically, in the system font of 17 by default.
class StandardLabel : public LayerView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY textChanged)

public:
    explicit StandardLabel(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);

signals:
    void textChanged();

protected:
    void paintContent(QPainter &painter) override;

private:
    QString m_text;
    QColor m_textColor = Qt::black;
    QFont m_font;
};

// A button: its content is what the scene puts inside; a tap that ends inside emits clicked().
// `indexPath` is a place for its owner to keep the row it belongs to.
class BaseButton : public LayerView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant indexPath READ indexPath WRITE setIndexPath NOTIFY indexPathChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)

public:
    explicit BaseButton(QQuickItem *parent = nullptr);

    QVariant indexPath() const { return m_indexPath; }
    void setIndexPath(const QVariant &indexPath);
    bool isPressed() const { return m_pressed; }

signals:
    void indexPathChanged();
    void pressedChanged();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void setPressed(bool pressed);

    QVariant m_indexPath;
    bool m_pressed = false;
};

class StandardButton : public BaseButton {
    Q_OBJECT
    QML_ELEMENT

public:
    using BaseButton::BaseButton;
};
