/*
 * Shared test helpers: console capture, a temporary data home set through XDG_DATA_HOME, fixture
 * files, a palette, a generated image, and JPEG bytes written directly with libjpeg.
 * ConsoleCapture and TemporaryDataHome install their replacement in the constructor and restore
 * the previous one in the destructor. When these are nested they have to end in reverse order of
 * creation, or a stale sink or path is restored. Both JPEG makers go through one template that
 * sets up the compressor, lets a callback adjust it, and feeds rows one at a time.
 */
#include "TestSupport.h"

#include "Console.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

ConsoleCapture::ConsoleCapture()
{
    // The sink may be called from any thread, so the append is taken under the same mutex that
    // lines() locks.
    m_previous = Console::setSink([this](const QString &line) {
        QMutexLocker locker(&m_mutex);
        m_lines.append(line);
    });
}

ConsoleCapture::~ConsoleCapture()
{
    // Puts back the sink saved at construction.
    Console::setSink(std::move(m_previous));
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker locker(&m_mutex);
    return m_lines;
}

// The old value is read in the initializer list, before the constructor body overwrites it.
TemporaryDataHome::TemporaryDataHome() : m_previous(qgetenv("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TemporaryDataHome::~TemporaryDataHome()
{
    qputenv("XDG_DATA_HOME", m_previous);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too, and qFatal ends the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture");
    return path;
}

void setDarkAppearance(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText,
                     dark ? QColor(0xEE, 0xEE, 0xEE) : QColor(0x10, 0x10, 0x10));
    QGuiApplication::setPalette(palette);
}

QImage makeTestImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0x2B, 0x67, 0x8C));
    gradient.setColorAt(1, QColor(0xF2, 0xB1, 0x4C));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    // The radii are a quarter of each side, so a 200 x 100 image gets a 100 x 50 outline centred
    // at (100, 50).
    painter.drawEllipse(QPointF(width / 2.0, height / 2.0), width / 4.0, height / 4.0);
    return image;
}

UpscaleEndpoint unreachableUpscaleEndpoint()
{
    // Port 9 (discard) is closed on a machine that runs no such service.
    return {QUrl(QStringLiteral("http://127.0.0.1:9")), QString()};
}

namespace {

// A quality-90 JPEG that libjpeg writes after `configure` has had its say; `fill` writes each
// row's samples. A fixture that cannot be made ends the test run.
template <typename Configure, typename Fill>
QByteArray libjpegWritten(const QSize &size, int components, J_COLOR_SPACE space,
                          Configure configure, Fill fill)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard error handler exits the process on a fatal error, which is how a fixture
    // that cannot be made ends the run.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *data = nullptr;
    unsigned long length = 0;
    // libjpeg allocates and grows this buffer itself; data and length are complete only after
    // jpeg_finish_compress, and the buffer is released with free below.
    jpeg_mem_dest(&info, &data, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = components;
    info.in_color_space = space;
    // jpeg_set_defaults depends on the colour space and component count, so those are set first.
    // configure runs after the defaults, so its choices are not overwritten, and before the start,
    // when they take effect.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    // One row buffer of width times components samples is reused for every scanline.
    std::vector<JSAMPLE> row(size_t(size.width()) * size_t(components));
    while (info.next_scanline < info.image_height) {
        fill(row.data(), int(info.next_scanline));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray jpeg(reinterpret_cast<const char *>(data), qsizetype(length));
    std::free(data);
    return jpeg;
}

} // namespace

QByteArray cmykJpeg(const QSize &size)
{
    return libjpegWritten(
        size, 4, JCS_CMYK, [](jpeg_compress_struct &) {},
        [&size](JSAMPLE *row, int y) {
            for (int x = 0; x < size.width(); ++x) {
                JSAMPLE *pixel = row + size_t(x) * 4;
                // The channels fall off across x and y; at width 100, x = 50 gives 255 - 127 =
                // 128.
                pixel[0] = JSAMPLE(255 - x * 255 / size.width());
                pixel[1] = JSAMPLE(255 - y * 255 / size.height());
                // Taking the remainder by 256 keeps the value within a sample's range.
                pixel[2] = JSAMPLE(255 - (x + y) % 256);
                pixel[3] = 230;
            }
        });
}

QByteArray libjpegJpeg(const QImage &image, const LibjpegLayout &layout)
{
    // RGB888 stores three bytes per pixel in R, G, B order, which is what JCS_RGB rows expect, so
    // each scanline is copied as it is.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    return libjpegWritten(
        rgb.size(), 3, JCS_RGB,
        [&layout](jpeg_compress_struct &info) {
            // Only the luma's factors change, and the chroma keeps the 1 x 1 that
            // jpeg_set_defaults gives it.
            info.comp_info[0].h_samp_factor = layout.lumaSampling.width();
            info.comp_info[0].v_samp_factor = layout.lumaSampling.height();
            info.restart_interval = unsigned(layout.restartMcus);
            info.arith_code = layout.arithmeticCoding ? TRUE : FALSE;
        },
        [&rgb](JSAMPLE *row, int y) {
            std::memcpy(row, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        });
}
