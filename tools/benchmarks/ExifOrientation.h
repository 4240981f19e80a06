#pragma once

#include <QByteArray>
#include <QtGlobal>

// `jpeg` with an EXIF block holding only the orientation tag, placed right after the start of
// image the way cameras write it. The benchmarks make turned photos with it, and so do the tests.
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation);
