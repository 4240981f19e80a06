#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <optional>

// Every picture the app decodes goes through decodeImage: the limits and checks that keep a
// broken or hostile file from taking memory or passing for a picture live there once.
namespace ImageCoding {

// JPEG bytes of `image` at `quality` in [0, 1], or empty data when it cannot be encoded.
QByteArray jpegData(const QImage &image, double quality);

// The largest picture that decoding accepts, in pixels: a 10x enlargement of the largest prepared
// photo (1024 x 1023) fits with room to spare; a header claiming more is refused before any
// pixel memory is taken.
inline constexpr qint64 maxDecodedPixels = 160'000'000;

// What decides whether a picture's header is accepted.
struct DecodeRules {
    // Files that we or the upscale service wrote hold nothing after the picture, so a JPEG among
    // them that does not end with its end-of-image marker was cut short (Qt's reader would fill
    // the missing part with grey). A picked photo may go on after its picture (a motion photo's
    // video, a camera maker's trailer) and is taken as it is.
    bool jpegEndsTheData = true;
    qint64 maxPixels = maxDecodedPixels;
};

// What a picture's header says, read before any pixel memory is taken.
struct ImageHeader {
    // As the picture is shown, after its EXIF turn.
    QSize uprightSize;
    QByteArray format;
    QImageIOHandler::Transformations transformation;
};

// The header of the picture in `bytes`, or none when it gives no size, claims more than
// `rules.maxPixels` or belongs to a JPEG cut short.
std::optional<ImageHeader> readImageHeader(const QByteArray &bytes, const DecodeRules &rules = {});

struct DecodeOptions {
    DecodeRules rules = {};
    // The upright size to decode at (JPEGs use libjpeg's DCT scaling for it, which is far
    // cheaper than decoding in full); an invalid size decodes the whole picture.
    QSize scaledSize = {};
};

// The picture in `bytes` turned upright as its EXIF orientation says, or none when its header is
// refused (readImageHeader) or its bytes do not decode.
std::optional<QImage> decodeImage(const QByteArray &bytes, const DecodeOptions &options = {});

} // namespace ImageCoding
