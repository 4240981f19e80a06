#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QImageIOHandler>
#include <QtGlobal>

#include <optional>

namespace JpegReencoding {

// A picture of `size` reduced `shrink` times, partial blocks counted whole.
QSize reducedSize(QSize size, int shrink);

// What one decode of a photo gives: a reduced copy of it, and the size of its re-encoding, whose
// last step may still run when the reduced copy is ready.
struct ReencodedPhoto {
    // The upright picture reduced `shrink` times; null when `shrink` is 1, or when a photo
    // without a turn could not be decoded reduced. Without a turn it is the picture Qt's reader
    // gives for that scaled size (libjpeg's DCT scaling, from the coefficients this decode reads
    // when the photo is one scan); turned, every `shrink` x `shrink` block of pixels averaged
    // into one, the blocks counted from its top left corner (partial blocks at the right and
    // bottom edges over the pixels they have).
    QImage reduced;
    // How many bytes ImageCoding::jpegData(picture, quality) gives for the upright picture that
    // Qt decodes from the JPEG; none when the encoder failed.
    QFuture<std::optional<qsizetype>> reencodedSize;
};

// Decodes `jpeg` once, turned as `turn` says (the reader's EXIF transformation), and derives
// both while it decodes: bands of the upright picture are encoded (and, turned, reduced) on
// threads of their own as soon as their rows are there, and only a few bands are held at a time;
// without a turn, the reduced copy is decoded beside it from the same coefficients. Answers only
// for the JPEGs where the count is certain to match Qt's: colour pictures that carry no comment;
// none for every other input, and for data that fail to decode, so the caller falls back to
// decoding and encoding in full.
std::optional<ReencodedPhoto> reencodeOnce(const QByteArray &jpeg, double quality,
                                           QImageIOHandler::Transformations turn, int shrink);

} // namespace JpegReencoding
