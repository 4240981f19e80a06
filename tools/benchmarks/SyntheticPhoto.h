#pragma once

#include <QImage>

// A landscape-like picture: smooth sky, textured hills and sensor grain, so that its JPEG is as
// large and as costly to code as a real photo's, not a flat gradient's. The same size always
// gives the same pixels.
QImage makeSyntheticPhoto(int width, int height);
