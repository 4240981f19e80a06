// One photo preparation as a whole process, so that it can be timed beside vipsthumbnail making a
// 1024-wide JPEG from the same photo (bench-prepare.sh). Writes the prepared JPEG data; the
// console lines go to standard output as in the app.

#include "ImagePreparation.h"
#include "SyntheticPhoto.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>

#include <cstdio>

namespace {

constexpr int photoWidth = 4032;
constexpr int photoHeight = 3024;
// What a phone camera typically writes.
constexpr int photoJpegQuality = 92;

int usage()
{
    std::fprintf(stderr, "usage: bench_prepareimage PHOTO OUTPUT.jpg\n"
                         "       bench_prepareimage --make-photo PHOTO.jpg\n");
    return 2;
}

int makePhoto(const QString &path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(photoJpegQuality);
    if (!writer.write(makeSyntheticPhoto(photoWidth, photoHeight))) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2)
        return usage();
    if (arguments[0] == QStringLiteral("--make-photo"))
        return makePhoto(arguments[1]);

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
