#pragma once

#include <QImage>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QtQml/qqml.h>

#include <atomic>
#include <memory>

namespace HistoryPictures {

// The picture in the file at `location`, decoded no larger than it is drawn: scaled to cover
// `size` (device pixels), cut to it around its centre and given continuous corners of
// `cornerRadius` pixels, transparent outside them. Null when the file cannot be read, holds no
// whole picture or claims more pixels than decoding accepts.
QImage decode(const QString &location, QSize size, qreal cornerRadius);

} // namespace HistoryPictures

// A stored picture shown at the item's size with rounded corners. The file is decoded in a
// thread pool of its own whenever the file or the item's size in device pixels changes, so
// neither reading nor decoding ever holds up the GUI thread. Beyond the picture on show, only Qt's
// pixmap cache keeps the pictures shown last, so that a cell scrolled back into view shows at once.
class HistoryPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // An absolute file path; empty for none.
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(
        qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    // Error: the file could not be read or holds no picture.
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit HistoryPicture(QQuickItem *parent = nullptr);
    ~HistoryPicture() override;

    QString location() const { return m_location; }
    void setLocation(const QString &location);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    Status status() const { return m_status; }

signals:
    void locationChanged();
    void cornerRadiusChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    // What one decode was asked for; a newer request or the item's end cancels it.
    struct Request {
        QString key;
        QString location;
        QSize size;
        qreal cornerRadius = 0;
        std::atomic<bool> cancelled = false;
    };

    QSize pixelSize() const;
    void cancelRequest();
    void decoded(const std::shared_ptr<Request> &request, const QImage &picture);
    void showPicture(const QImage &picture, Status status);
    void setStatus(Status status);

    QString m_location;
    qreal m_cornerRadius = 0;
    Status m_status = Null;
    // The picture on show or being decoded.
    QString m_key;
    std::shared_ptr<Request> m_request;
    QImage m_picture;
    bool m_pictureChanged = false;
};
