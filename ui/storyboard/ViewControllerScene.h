#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqml.h>

class ViewController;

// The root item of every view controller's view. A storyboard scene names the controller's
// class in `customClass`; its controls reach the controller through `controller`. The scene
// asks its controller to lay out before every frame that follows a change of its size, its
// first showing in a window, or a change of the desktop's palette (light or dark appearance).
class ViewControllerScene : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString customClass READ customClass WRITE setCustomClass NOTIFY customClassChanged)
    Q_PROPERTY(ViewController *controller READ controller NOTIFY controllerChanged)
    // The view's own colour under its items; none (transparent) by default.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                   backgroundColorChanged)

public:
    explicit ViewControllerScene(QQuickItem *parent = nullptr);

    QString customClass() const { return m_customClass; }
    void setCustomClass(const QString &name);
    ViewController *controller() const { return m_controller; }
    void setController(ViewController *controller);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

signals:
    void customClassChanged();
    void controllerChanged();
    void backgroundColorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool event(QEvent *event) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    QString m_customClass = QStringLiteral("ViewController");
    QPointer<ViewController> m_controller;
    QColor m_backgroundColor = Qt::transparent;
};
