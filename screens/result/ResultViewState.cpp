#include "ResultViewState.h"

#include "OptionalVariant.h"
#include "UpscaledImageSaverSingleton.h"

#include <QQmlEngine>

ResultViewState::ResultViewState(QObject *parent) : QObject(parent)
{
    connect(&m_images, &ResultImages::imagesChanged, this, &ResultViewState::showLoadedImages);
}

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

void ResultViewState::showLoadedImages()
{
    m_originalPicture.show(m_images.originalImage());
    m_upscaledPicture.show(m_images.upscaledImage());
    emit imagesChanged();
}
