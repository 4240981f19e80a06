// One photo preparation as a whole process, so that it can be timed beside vipsthumbnail making a
// 1024-wide JPEG from the same photo (bench-prepare.sh). Writes the prepared JPEG data; the
// console lines go to standard output as in the app. Also makes the photos: 12 or 40 megapixels,
// upright or stored turned with an EXIF orientation.

#include "ExifOrientation.h"
#include "ImagePreparation.h"
#include "SyntheticPhoto.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>

#include <cstdio>

namespace {

// What a phone camera typically writes.
constexpr int photoJpegQuality = 92;

int usage()
{
    std::fprintf(stderr, "usage: bench_prepareimage PHOTO OUTPUT.jpg\n"
                         "       bench_prepareimage --make-photo PHOTO.jpg [WIDTHxHEIGHT [TURN]]\n"
                         "TURN is an EXIF orientation (6: the camera was turned right); the\n"
                         "photo is stored turned back, so it shows the same picture upright.\n");
    return 2;
}

int makePhoto(const QString &path, QSize size, int orientation)
{
    QImage photo = makeSyntheticPhoto(size.width(), size.height());
    // Stored as the camera saw it: turned left for a photo that EXIF says to turn right.
    if (orientation == 6)
        photo = photo.transformed(QTransform().rotate(-90));
    else if (orientation == 8)
        photo = photo.transformed(QTransform().rotate(90));
    else if (orientation == 3)
        photo = photo.transformed(QTransform().rotate(180));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(photoJpegQuality);
    if (!writer.write(photo)) {
        std::fprintf(stderr, "cannot encode: %s\n", qPrintable(writer.errorString()));
        return 2;
    }
    if (orientation != 1)
        jpeg = withExifOrientation(jpeg, quint16(orientation));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() >= 2 && arguments[0] == QStringLiteral("--make-photo")) {
        QSize size(4032, 3024);
        if (arguments.size() >= 3) {
            const QStringList sides = arguments[2].split(QLatin1Char('x'));
            size = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
        }
        const int orientation = arguments.size() >= 4 ? arguments[3].toInt() : 1;
        if (size.isEmpty() || arguments.size() > 4 || !QList<int>{1, 3, 6, 8}.contains(orientation))
            return usage();
        return makePhoto(arguments[1], size, orientation);
    }
    if (arguments.size() != 2)
        return usage();

    const std::optional<PreparedImage> prepared = prepareImageFile(arguments[0]);
    if (!prepared) {
        std::fprintf(stderr, "no image in %s\n", qPrintable(arguments[0]));
        return 1;
    }
    QFile output(arguments[1]);
    if (!output.open(QIODevice::WriteOnly) ||
        output.write(prepared->jpegData) != prepared->jpegData.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[1]));
        return 2;
    }
    return 0;
}
