#pragma once

#include "PictureItem.h"

#include <QColor>
#include <QSvgRenderer>
#include <QtQml/qqml.h>

// A vector picture drawn at whatever size it is given, so it is sharp at any scale. With a
// colour it is a template image: its shape drawn in that one colour, as a symbol takes the
// foreground colour of its place.
class SvgImage : public PictureItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SvgImage is the base of SymbolImage and AssetImage")
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    // Width over height of the picture; 1 when there is none.
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY pictureChanged)

public:
    enum FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop };
    Q_ENUM(FillMode)

    explicit SvgImage(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void resetColor() { setColor(QColor()); }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    qreal aspectRatio() const;

signals:
    void colorChanged();
    void fillModeChanged();
    void pictureChanged();

protected:
    // An empty path or one that holds no picture leaves the item empty.
    void load(const QString &resourcePath);
    void paintPicture(QPainter *painter, const QRectF &bounds) const override;

private:
    // Drawing changes nothing it holds, though its render() is not const.
    mutable QSvgRenderer m_renderer;
    QColor m_color;
    FillMode m_fillMode = Stretch;
};

// The icon of an SF Symbol name, black unless told otherwise.
class SymbolImage : public SvgImage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString systemName READ systemName WRITE setSystemName NOTIFY systemNameChanged)

public:
    explicit SymbolImage(QQuickItem *parent = nullptr);

    QString systemName() const { return m_systemName; }
    void setSystemName(const QString &name);

signals:
    void systemNameChanged();

private:
    QString m_systemName;
};

// A picture of the app's asset catalogue, in its own colours unless given a colour.
class AssetImage : public SvgImage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit AssetImage(QQuickItem *parent = nullptr) : SvgImage(parent) {}

    QString name() const { return m_name; }
    void setName(const QString &name);

signals:
    void nameChanged();

private:
    QString m_name;
};
