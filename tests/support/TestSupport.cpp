#include "TestSupport.h"

#include "Console.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

ConsoleCapture::ConsoleCapture()
{
    m_previous = Console::setSink([this](const QString &line) {
        QMutexLocker locker(&m_mutex);
        m_lines.append(line);
    });
}

ConsoleCapture::~ConsoleCapture()
{
    Console::setSink(std::move(m_previous));
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker locker(&m_mutex);
    return m_lines;
}

TemporaryDataHome::TemporaryDataHome() : m_previous(qgetenv("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TemporaryDataHome::~TemporaryDataHome()
{
    qputenv("XDG_DATA_HOME", m_previous);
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
    painter.drawEllipse(QPointF(width / 2.0, height / 2.0), width / 4.0, height / 4.0);
    return image;
}

UpscaleEndpoint unreachableUpscaleEndpoint()
{
    // Port 9 (discard) is closed on a machine that runs no such service.
    return {QUrl(QStringLiteral("http://127.0.0.1:9")), QString()};
}

QByteArray cmykJpeg(const QSize &size)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors); // a fixture that cannot be made ends the test run
    jpeg_create_compress(&info);
    unsigned char *data = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &data, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(size.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < size.width(); ++x) {
            JSAMPLE *pixel = row.data() + size_t(x) * 4;
            pixel[0] = JSAMPLE(255 - x * 255 / size.width());
            pixel[1] = JSAMPLE(255 - y * 255 / size.height());
            pixel[2] = JSAMPLE(255 - (x + y) % 256);
            pixel[3] = 230;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray jpeg(reinterpret_cast<const char *>(data), qsizetype(length));
    std::free(data);
    return jpeg;
}
