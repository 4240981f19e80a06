#pragma once

#include "ExifOrientation.h"
#include "ImageUpscalerService.h"

#include <QImage>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Collects every console line printed while it lives, in order, from any thread.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    QStringList lines() const;

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
    std::function<void(const QString &)> m_previous;
};

// Points the app's data location (and so its documents directory) at a fresh temporary folder
// for as long as it lives.
class TemporaryDataHome {
public:
    TemporaryDataHome();
    ~TemporaryDataHome();
    TemporaryDataHome(const TemporaryDataHome &) = delete;
    TemporaryDataHome &operator=(const TemporaryDataHome &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Writes `bytes` to the file `name` in `dir` and returns its path; a fixture that cannot be
// written ends the test run.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

// Gives the application the palette of the desktop's dark appearance, or of the light one.
void setDarkAppearance(bool dark);

// A small photo-like picture with gradients, so that its JPEG bytes are not trivial.
QImage makeTestImage(int width, int height);

// A JPEG of `size` stored as CMYK, inverted as Adobe's applications write it (which Qt decodes
// into RGB itself).
QByteArray cmykJpeg(const QSize &size);

// How libjpeg is to write a colour JPEG, for what Qt's writer never writes.
struct LibjpegLayout {
    // The luma's sampling factors against the chroma's: 2 x 2 is 4:2:0, 1 x 1 is 4:4:4.
    QSize lumaSampling{2, 2};
    // A restart marker after every so many MCUs; 0 for none.
    int restartMcus = 0;
    bool arithmeticCoding = false;
};

// `image` as a quality-90 JPEG written by libjpeg with `layout`.
QByteArray libjpegJpeg(const QImage &image, const LibjpegLayout &layout);

// An upscale service address that nothing listens at: state under test that never reaches the
// service, or fails at once when it tries.
UpscaleEndpoint unreachableUpscaleEndpoint();
