#pragma once

#include "ImagePairModel.h"

#include <QImage>
#include <QObject>

#include <optional>

// The two pictures of the result screen. They are read from the documents directory by file name
// once, when the screen appears, decoded on the thread pool and held while the screen shows them,
// so dragging the divider never reads or decodes a file. A null image stands for one that could
// not be had; the screen shows its placeholder then.
class ResultImages : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY imagesChanged)
    Q_PROPERTY(bool hasOriginalImage READ hasOriginalImage NOTIFY imagesChanged)
    Q_PROPERTY(bool hasUpscaledImage READ hasUpscaledImage NOTIFY imagesChanged)

public:
    using QObject::QObject;

    // Starts reading the pair's two files, the picked photo's first; a file that cannot be read
    // prints "image not found for: " and its name. Drops what an earlier call loaded or is
    // still loading.
    void load(const std::optional<ImagePairModel> &pair);

    bool isLoading() const { return m_isLoading; }
    bool hasOriginalImage() const { return !m_originalImage.isNull(); }
    bool hasUpscaledImage() const { return !m_upscaledImage.isNull(); }
    QImage originalImage() const { return m_originalImage; }
    QImage upscaledImage() const { return m_upscaledImage; }

signals:
    void imagesChanged();

private:
    quint64 m_generation = 0;
    bool m_isLoading = false;
    QImage m_originalImage;
    QImage m_upscaledImage;
};
