#pragma once

#include <QColor>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QTcpServer>

#include <memory>

class SViewController;

// What the scenes of the gallery may change beyond QML's reach, and the stand-in for the upscale
// service that an upscale of the gallery waits on: it takes connections on a free port of
// 127.0.0.1 and never answers.
class GalleryControl : public QObject {
    Q_OBJECT

public:
    explicit GalleryControl(QObject *parent = nullptr);
    ~GalleryControl() override;

    // "http://127.0.0.1:PORT" of the stand-in service; empty when it cannot listen.
    QString upscaleServiceAddress() const;
    QString upscaleServiceError() const { return m_upscaleService.errorString(); }

    // Sets AppData's factor from its raw text ("2", "4", "8", "10").
    Q_INVOKABLE void setHDScale(const QString &rawValue);
    // Starts AppData's upscale of the picked photo; the stand-in service takes the upload and
    // never answers, so AppData stays busy.
    Q_INVOKABLE void startUnansweredUpscale();
    // The service hangs up: the upscale fails, and AppData raises its error half a second later.
    Q_INVOKABLE void dropUpscaleService();

    // Shows `page` as the content of a spinner controller's view of the colour `background`
    // and shows its spinner at once; a clear `color` leaves the indicator's default. Replaces
    // the controller shown before.
    Q_INVOKABLE void showSpinner(QQuickItem *page, const QColor &background, bool matchBackground,
                                 const QColor &color);

private:
    QTcpServer m_upscaleService;
    quint16 m_upscalePort = 0;
    std::unique_ptr<SViewController> m_spinnerController;
};
