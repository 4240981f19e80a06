#pragma once

#include "ComparisonSlider.h"
#include "ImagePairModel.h"
#include "ResultImages.h"
#include "ScreenPictures.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QtQml/qqml.h>
#include <QUrl>
#include <QVariant>

#include <optional>

// What the result screen does besides laying out: when it appears it reads the pair's two
// pictures once and has them decoded at the size of the comparison area (ResultImages), so that
// dragging the divider never reads or decodes a file; it hands them to its Image items through
// the screen picture provider; and its "Download" goes to the app's UpscaledImageSaver.
class ResultViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // An imagePairModel value, or null. The pictures are those of the pair when the screen
    // appeared; the presenter clearing it while the screen closes reads nothing again.
    Q_PROPERTY(QVariant imagePair READ imagePair WRITE setImagePair NOTIFY imagePairChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY imagesChanged)
    Q_PROPERTY(bool hasOriginalImage READ hasOriginalImage NOTIFY imagesChanged)
    Q_PROPERTY(bool hasUpscaledImage READ hasUpscaledImage NOTIFY imagesChanged)
    // Image sources of the two pictures; empty while loading and for a picture not had.
    Q_PROPERTY(QUrl originalImageSource READ originalImageSource NOTIFY imagesChanged)
    Q_PROPERTY(QUrl upscaledImageSource READ upscaledImageSource NOTIFY imagesChanged)
    // The comparison area's size in points and the window's device pixels per point: the
    // pictures are decoded to cover the area in device pixels.
    Q_PROPERTY(QSizeF areaSize READ areaSize WRITE setAreaSize NOTIFY areaSizeChanged)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY
                   areaSizeChanged)

public:
    explicit ResultViewState(QObject *parent = nullptr);

    QVariant imagePair() const { return m_imagePair; }
    void setImagePair(const QVariant &pair);
    std::optional<ImagePairModel> pair() const;

    bool isLoading() const { return m_images.isLoading(); }
    bool hasOriginalImage() const { return m_images.hasOriginalImage(); }
    bool hasUpscaledImage() const { return m_images.hasUpscaledImage(); }
    QUrl originalImageSource() const { return m_originalPicture.address(); }
    QUrl upscaledImageSource() const { return m_upscaledPicture.address(); }
    QSizeF areaSize() const { return m_areaSize; }
    void setAreaSize(QSizeF size);
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(qreal ratio);

    // The screen came on screen: starts reading the pair's pictures.
    Q_INVOKABLE void appear();
    // "Download".
    Q_INVOKABLE void saveUpscaledImageToPhotos();

    // Image items ask for the pictures as soon as they are made, so the provider is installed
    // before anything of the screen completes.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void imagePairChanged();
    void imagesChanged();
    void areaSizeChanged();

private:
    void showLoadedImages();
    void updateDisplaySize();

    QVariant m_imagePair;
    QSizeF m_areaSize;
    qreal m_devicePixelRatio = 1;
    ResultImages m_images;
    PublishedPicture m_originalPicture;
    PublishedPicture m_upscaledPicture;
};

// The divider's rules, made by the result screen.
struct ComparisonSliderForeign {
    Q_GADGET
    QML_FOREIGN(ComparisonSlider)
    QML_NAMED_ELEMENT(ComparisonSlider)
};
