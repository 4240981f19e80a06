#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace JpegReencoding {

// How many bytes ImageCoding::jpegData(picture, quality) gives for the picture that Qt decodes
// from `jpeg`, without holding that picture: rows are encoded while they are still being decoded,
// on two threads. Answers only for the JPEGs where the result is certain to match Qt's: colour
// pictures that need no turning and carry no comment; none for every other input, and for data
// that fail to decode, so the caller falls back to decoding and encoding in full.
std::optional<qsizetype> reencodedSize(const QByteArray &jpeg, double quality);

} // namespace JpegReencoding
