#pragma once

#include "JpegScanCount.h"

#include <QByteArray>
#include <QImageIOHandler>
#include <QRgb>

#include <memory>
#include <optional>

// The upright picture of a decoded photo cut into bands that can be encoded and reduced each on
// its own, in any order, as soon as the stored rows they come from are decoded.
//
// A band covers bandSpan rows of the upright picture, or bandSpan columns under a quarter turn.
// Either way it comes from bandSpan neighbouring stored rows (a quarter turn makes stored rows
// upright columns), so the bands fill one after the other as the decoder goes down the photo.
namespace JpegBands {

// Whole MCUs of every sampling libjpeg allows (at most 4 x 8 pixels), so that a band's encoder
// cuts its blocks where the whole picture's encoder would.
inline constexpr JDIMENSION bandSpan = 128;

// Where an upright pixel comes from in the stored picture, as Qt turns it: mirrored and flipped
// first, then turned a quarter clockwise.
struct Geometry {
    JDIMENSION width = 0;  // stored
    JDIMENSION height = 0; // stored
    bool mirror = false;
    bool flip = false;
    bool quarter = false;

    Geometry(JDIMENSION storedWidth, JDIMENSION storedHeight,
             QImageIOHandler::Transformations turn);

    JDIMENSION uprightWidth() const { return quarter ? height : width; }
    JDIMENSION uprightHeight() const { return quarter ? width : height; }
    JDIMENSION bandCount() const { return (height + bandSpan - 1) / bandSpan; }
    JDIMENSION rowsOfBand(JDIMENSION band) const;
    // A stored row's place along the bands: band `along / bandSpan`, its row `along % bandSpan`.
    JDIMENSION along(JDIMENSION storedRow) const;
};

// The stored rows of one band, in the order they lie along it, RGB, and a spare byte after them.
struct BandPixels {
    const JSAMPLE *pixels;
    size_t stride;
    JDIMENSION rows;
    JSAMPROW row(JDIMENSION index) const { return const_cast<JSAMPROW>(pixels + stride * index); }
};

// The upright picture reduced by `shrink` (2, 4 or 8; 1 for none), written by every band into
// its own part.
struct Reduction {
    int shrink = 1;
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
};

// The whole re-encoding in the making: the MCUs of every band, kept as runs in scan order, and the
// bytes around them.
struct Encoding {
    JpegScanCount::ScanLayout layout;
    std::vector<JpegScanCount::Run> runs;
    QByteArray iccProfile; // written once, with the markers
    int quality = 100;
    qsizetype markerBytes = 0;

    // Sets up the runs for `geometry`; none when libjpeg would code this encoder's scan otherwise
    // than JpegScanCount can count.
    static std::unique_ptr<Encoding> make(const Geometry &geometry, QByteArray iccProfile,
                                          int quality);
    // The bytes of the re-encoding, once every band is encoded.
    std::optional<qsizetype> totalBytes() const;
};

// Encodes band `band` into `encoding` and reduces it into `reduction`; false when libjpeg fails.
bool encodeBand(const Geometry &geometry, JDIMENSION band, const BandPixels &pixels,
                Encoding &encoding, const Reduction &reduction);

} // namespace JpegBands
