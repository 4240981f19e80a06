#pragma once

#include <QImage>

// Enlarges an image by a whole factor with a separable Lanczos-3 filter, spreading the rows over
// the global thread pool. The result is opaque RGB32; where the filter's lobes ring past black or
// white the values are clamped. Returns a null image when the result cannot be allocated.
QImage enlargeLanczos3(const QImage &source, int factor);
