#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QImageIOHandler>
#include <QtGlobal>

#include <optional>

namespace JpegReencoding {

// What one decode of a photo gives: a reduced copy of it, and the size of its re-encoding, which
// is still being counted when the reduced copy is ready.
struct ReencodedPhoto {
    // The upright picture with every `shrink` x `shrink` block of pixels averaged into one
    // (partial blocks at the edges over the pixels they have).
    QImage reduced;
    // How many bytes ImageCoding::jpegData(picture, quality) gives for the upright picture that
    // Qt decodes from the JPEG; none when the encoder failed.
    QFuture<std::optional<qsizetype>> reencodedSize;
};

// Decodes `jpeg` once, turned as `turn` says (the reader's EXIF transformation), and derives
// both from the decoded rows on threads of their own: the re-encoding is counted while rows are
// still being decoded when there is no turn to make (else once they all are), and the reduced
// picture (`shrink` of 2 or more) is made as rows come; returns once that is done. Answers only
// for the JPEGs where the count is certain to match Qt's: colour pictures that carry no
// comment; none for every other input, and for data that fail to decode, so the caller falls
// back to decoding and encoding in full.
std::optional<ReencodedPhoto> reencodeOnce(const QByteArray &jpeg, double quality,
                                           QImageIOHandler::Transformations turn, int shrink);

// The count alone, for a picture that needs no turn.
std::optional<qsizetype> reencodedSize(const QByteArray &jpeg, double quality);

} // namespace JpegReencoding
