#pragma once

#include "ImagePairModel.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>

#include <optional>

// The two pictures of the result screen. Their files are read from the documents directory by
// file name once, when the screen appears, and their bytes are held while the screen is shown;
// each picture is decoded on the thread pool no larger than the area it is drawn in (libjpeg's
// DCT scaling for JPEGs), and again only when that area grows past what was decoded, so that
// dragging the divider never reads or decodes anything. A null image stands for one that could
// not be had; the screen shows its placeholder then.
class ResultImages : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts reading the pair's two files, the picked photo's first; a file that cannot be read
    // prints "image not found for: " and its name. Drops what an earlier call loaded or is
    // still loading.
    void load(const std::optional<ImagePairModel> &pair);
    // The size in device pixels of the area the pictures fill, cropped to it; nothing is decoded
    // before it is known.
    void setDisplaySize(QSize size);

    // Reading, or decoding for the first time, is still going on.
    bool isLoading() const;
    bool hasOriginalImage() const { return !m_original.image.isNull(); }
    bool hasUpscaledImage() const { return !m_upscaled.image.isNull(); }
    // Each picture as decoded for the area: covering it with its proportions kept, or at its own
    // size when that is smaller.
    QImage originalImage() const { return m_original.image; }
    QImage upscaledImage() const { return m_upscaled.image; }

    // The size a picture of `fullSize` pixels is decoded at to cover `displaySize`: the smallest
    // with its proportions that covers it, and never larger than the picture itself.
    static QSize decodedSize(QSize fullSize, QSize displaySize);

signals:
    // Once a load or a decode has finished, never while another decode still runs.
    void imagesChanged();

private:
    struct Picture {
        QByteArray bytes;
        // As shown, after its EXIF turn; empty when there is no picture to decode.
        QSize fullSize;
        // What the decode running or done was asked for.
        QSize decodingSize;
        QImage image;
    };

    void decodeForDisplay();
    void decode(Picture &picture, QSize size);
    void decoded(Picture &picture, QSize size, const QImage &image);

    quint64 m_generation = 0;
    bool m_reading = false;
    int m_decodesRunning = 0;
    QSize m_displaySize;
    Picture m_original;
    Picture m_upscaled;
};
