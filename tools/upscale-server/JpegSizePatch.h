#pragma once

#include <QByteArray>

// Rewrites the frame size in a JPEG's start-of-frame header, leaving the compressed data as it
// is; the result claims `width` x `height` while staying as small as the original. Returns an
// empty array when `jpeg` has no start-of-frame header.
QByteArray withClaimedJpegSize(QByteArray jpeg, quint16 width, quint16 height);
