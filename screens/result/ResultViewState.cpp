/*
 * Holds the result screen's pair, comparison-area size and device pixel ratio, and passes them to
 * ResultImages: appear() starts loading the pair's pictures, and any change of area or ratio
 * resets the decode size in device pixels. When ResultImages reports new pictures, each
 * PublishedPicture is updated and imagesChanged has QML reread the sources and flags.
 */
#include "ResultViewState.h"

#include "OptionalVariant.h"
#include "UpscaledImageSaverSingleton.h"

#include <QQmlEngine>

#include <cmath>

ResultViewState::ResultViewState(QObject *parent) : QObject(parent)
{
    // Every report from ResultImages, also a later decode for a larger area, goes through
    // showLoadedImages.
    connect(&m_images, &ResultImages::imagesChanged, this, &ResultViewState::showLoadedImages);
}

// Only appear() loads pictures, so changing the pair here reads no file.
void ResultViewState::setImagePair(const QVariant &pair)
{
    if (m_imagePair == pair)
        return;
    m_imagePair = pair;
    emit imagePairChanged();
}

std::optional<ImagePairModel> ResultViewState::pair() const
{
    return optionalFromVariant<ImagePairModel>(m_imagePair);
}

void ResultViewState::appear()
{
    m_images.load(pair());
}

void ResultViewState::saveUpscaledImageToPhotos()
{
    UpscaledImageSaverSingleton::instance().saveUpscaledImageToPhotos(pair());
}

void ResultViewState::classBegin()
{
    if (QQmlEngine *engine = qmlEngine(this))
        ScreenPictures::installProvider(*engine);
}

void ResultViewState::setAreaSize(QSizeF size)
{
    if (m_areaSize == size)
        return;
    m_areaSize = size;
    updateDisplaySize();
    emit areaSizeChanged();
}

void ResultViewState::setDevicePixelRatio(qreal ratio)
{
    if (m_devicePixelRatio == ratio)
        return;
    // Both size properties share areaSizeChanged, so a ratio change emits it too.
    m_devicePixelRatio = ratio;
    updateDisplaySize();
    emit areaSizeChanged();
}

void ResultViewState::updateDisplaySize()
{
    // An area of 100.3 x 50 points at ratio 3 gives 300.9 x 150 pixels: ceil(300.89) is 301, and
    // 150.000001 gives ceil(149.990001), which is 150 rather than 151.
    const QSizeF pixels = m_areaSize * m_devicePixelRatio;
    // A whole number of pixels but for rounding noise stays that number.
    m_images.setDisplaySize(
        QSize(int(std::ceil(pixels.width() - 0.01)), int(std::ceil(pixels.height() - 0.01))));
}

void ResultViewState::showLoadedImages()
{
    // A picture decoded again for a larger area replaces only itself on screen.
    m_originalPicture.showChanged(m_images.originalImage());
    m_upscaledPicture.showChanged(m_images.upscaledImage());
    emit imagesChanged();
}
