#include "ImageCoding.h"
#include "JpegReencoding.h"
#include "JpegScaledDecode.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Gradients with grain, so that every coefficient of the encoder is at work.
QImage grainyPicture(int width, int height)
{
    QImage image = makeTestImage(width, height);
    QRandomGenerator random(99);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = random.bounded(-24, 25);
            line[x] = qRgb(std::clamp(qRed(line[x]) + grain, 0, 255),
                           std::clamp(qGreen(line[x]) - grain, 0, 255),
                           std::clamp(qBlue(line[x]) + grain / 2, 0, 255));
        }
    }
    return image;
}

QByteArray jpegOf(const QImage &image, int quality = 90, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// What the app would otherwise do: decode in full, then encode.
qsizetype sizeQtGives(const QByteArray &jpeg, double quality)
{
    return ImageCoding::jpegData(QImage::fromData(jpeg, "jpeg"), quality).size();
}

// Decodes `jpeg` at full size, telling `scaled` of its steps as the re-encoding's decode does.
void decodeInFull(const QByteArray &jpeg, JpegScaledDecode &scaled)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors); // a fixture that cannot be decoded ends the test run
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    scaled.headerRead(&info);
    jpeg_start_decompress(&info);
    scaled.decompressStarted(&info);
    std::vector<JSAMPLE> row(size_t(info.output_width) * size_t(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    scaled.fullDecodeEnded(true);
}

// What Qt's reader decodes at `size`.
QImage readerReduced(const QByteArray &jpeg, const QSize &size)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer);
    reader.setScaledSize(size);
    return reader.read();
}

} // namespace

class TestJpegReencoding : public QObject {
    Q_OBJECT

private slots:
    void streamedSizeIsQtsSize_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<double>("quality");

        const QImage picture = grainyPicture(640, 480);
        QTest::newRow("photo") << jpegOf(picture) << 1.0;
        QTest::newRow("lower quality") << jpegOf(picture) << 0.7000000000000001;
        QTest::newRow("odd size, partial blocks") << jpegOf(grainyPicture(333, 251)) << 1.0;
        QTest::newRow("progressive source") << jpegOf(picture, 85, true) << 1.0;
        QImage wideGamut = picture;
        wideGamut.setColorSpace(QColorSpace::DisplayP3);
        QTest::newRow("embedded colour profile") << jpegOf(wideGamut) << 1.0;
        // Qt's reader fills what is missing of a cut-off file with grey; so must this.
        const QByteArray whole = jpegOf(picture);
        QTest::newRow("cut short") << whole.first(whole.size() / 2) << 1.0;
    }

    void streamedSizeIsQtsSize()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(double, quality);
        const std::optional<JpegReencoding::ReencodedPhoto> once =
            JpegReencoding::reencodeOnce(jpeg, quality, QImageIOHandler::TransformationNone, 1);
        QVERIFY(once.has_value());
        QCOMPARE(once->reencodedSize.result(), sizeQtGives(jpeg, quality));
    }

    // Each EXIF orientation on a picture with partial coding blocks at its edges: the count is
    // that of Qt's upright picture, and the reduced picture is that picture averaged down, or,
    // with no turn to make, what Qt's reader decodes at the reduced size. Both
    // pictures are cut into bands (of 128 rows, or columns when turned a quarter), the last one
    // partial, each coded on its own and joined.
    void turnedPhotoDecodedOnce_data()
    {
        QTest::addColumn<QImage>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("shrink");

        const QImage small = makeTestImage(328, 248);
        const QImage grainy = grainyPicture(1003, 701);
        for (int orientation = 1; orientation <= 8; ++orientation) {
            for (int shrink : {2, 8}) {
                const QByteArray name = "orientation " + QByteArray::number(orientation) + ", 1/" +
                                        QByteArray::number(shrink);
                QTest::newRow(name.constData()) << small << orientation << shrink;
            }
            const QByteArray banded = "in bands, orientation " + QByteArray::number(orientation);
            QTest::newRow(banded.constData()) << grainy << orientation << 4;
        }
        // Narrower than a coding block once upright, and as many bands of it.
        QTest::newRow("thin, turned right") << grainyPicture(600, 5) << 6 << 2;
        QTest::newRow("thin, in bands, turned right") << grainyPicture(5, 600) << 6 << 2;
        QTest::newRow("thin, in bands, mirrored") << grainyPicture(5, 600) << 2 << 2;
    }

    void turnedPhotoDecodedOnce()
    {
        QFETCH(QImage, stored);
        QFETCH(int, orientation);
        QFETCH(int, shrink);
        const QByteArray jpeg = withExifOrientation(jpegOf(stored), quint16(orientation));
        QBuffer buffer;
        buffer.setData(jpeg);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QImageIOHandler::Transformations turn = reader.transformation();
        const QImage upright = reader.read();
        QVERIFY(!upright.isNull());

        const std::optional<JpegReencoding::ReencodedPhoto> once =
            JpegReencoding::reencodeOnce(jpeg, 1.0, turn, shrink);
        QVERIFY(once.has_value());
        QCOMPARE(once->reencodedSize.result(), ImageCoding::jpegData(upright, 1.0).size());
        const QSize reducedSize((upright.width() + shrink - 1) / shrink,
                                (upright.height() + shrink - 1) / shrink);
        QCOMPARE(once->reduced.size(), reducedSize);
        if (turn == QImageIOHandler::TransformationNone) {
            QCOMPARE(once->reduced, readerReduced(jpeg, reducedSize));
            return;
        }
        // Whole blocks away from the edges hold their pixels' average.
        for (const QPoint at :
             {QPoint(1, 1), QPoint(reducedSize.width() - 2, 1), QPoint(1, reducedSize.height() - 2),
              QPoint(reducedSize.width() / 2, reducedSize.height() / 2)}) {
            int sums[3] = {0, 0, 0};
            for (int y = at.y() * shrink; y < (at.y() + 1) * shrink; ++y) {
                for (int x = at.x() * shrink; x < (at.x() + 1) * shrink; ++x) {
                    const QRgb pixel = upright.pixel(x, y);
                    sums[0] += qRed(pixel);
                    sums[1] += qGreen(pixel);
                    sums[2] += qBlue(pixel);
                }
            }
            const QRgb reduced = once->reduced.pixel(at);
            const int count = shrink * shrink;
            QVERIFY2(std::abs(qRed(reduced) - sums[0] / count) <= 1 &&
                         std::abs(qGreen(reduced) - sums[1] / count) <= 1 &&
                         std::abs(qBlue(reduced) - sums[2] / count) <= 1,
                     qPrintable(QStringLiteral("at %1, %2").arg(at.x()).arg(at.y())));
        }
    }

    // An upright photo's reduced picture is exactly what Qt's reader gives for the reduced size,
    // also where the reader decodes at the next eighth up and scales down from there, and where
    // this decode cannot share the full decode's coefficients.
    void uprightPhotoReducedAsTheReaderDoes_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<int>("shrink");

        const QByteArray photo = jpegOf(grainyPicture(1000, 744));
        QTest::newRow("a half") << photo << 2;
        QTest::newRow("an eighth") << photo << 8;
        QTest::newRow("odd size: five eighths, then scaled")
            << jpegOf(grainyPicture(1001, 745)) << 2;
        QTest::newRow("progressive, decoded twice")
            << jpegOf(grainyPicture(1000, 744), 90, true) << 4;
        QTest::newRow("cut short in the scan") << photo.first(photo.size() * 3 / 5) << 2;
        QImage wideGamut = grainyPicture(1000, 744);
        wideGamut.setColorSpace(QColorSpace::DisplayP3);
        QTest::newRow("embedded colour profile") << jpegOf(wideGamut) << 2;
        // What cameras write and Qt's writer does not.
        const QImage picture = grainyPicture(1000, 744);
        QTest::newRow("4:4:4") << libjpegJpeg(picture, {.lumaSampling = {1, 1}}) << 2;
        QTest::newRow("4:2:2, an eighth") << libjpegJpeg(picture, {.lumaSampling = {2, 1}}) << 8;
        const QByteArray restarts = libjpegJpeg(picture, {.restartMcus = 7});
        QTest::newRow("a restart every 7 MCUs") << restarts << 2;
        QTest::newRow("restarts, cut short") << restarts.first(restarts.size() * 2 / 3) << 2;
        QTest::newRow("arithmetic coding, restarts")
            << libjpegJpeg(picture, {.restartMcus = 5, .arithmeticCoding = true}) << 4;
        // More MCUs than are ever held between the two decoders.
        QTest::newRow("4:4:4, 2400 x 1800")
            << libjpegJpeg(grainyPicture(2400, 1800), {.lumaSampling = {1, 1}}) << 2;
    }

    // The reduced decode of a one-scan photo takes its coefficients from the full decode: given
    // data whose scan is wiped out, it still makes the reduced picture of the photo that the
    // full decode reads.
    void scaledDecodeTakesTheFullDecodersMcus()
    {
        const QByteArray photo = jpegOf(grainyPicture(640, 480));
        const qsizetype scan = photo.indexOf("\xFF\xDA");
        const qsizetype scanData =
            scan + 2 + (uchar(photo[scan + 2]) << 8) + uchar(photo[scan + 3]);
        QByteArray wiped = photo;
        std::fill(wiped.begin() + scanData, wiped.end() - 2, '\0');
        const QSize half(320, 240);
        QVERIFY(readerReduced(wiped, half) != readerReduced(photo, half));

        JpegScaledDecode scaled(wiped, half);
        decodeInFull(photo, scaled);
        const std::optional<QImage> reduced = scaled.result();
        QVERIFY(reduced.has_value());
        QCOMPARE(*reduced, readerReduced(photo, half));
    }

    void uprightPhotoReducedAsTheReaderDoes()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(int, shrink);
        const std::optional<JpegReencoding::ReencodedPhoto> once =
            JpegReencoding::reencodeOnce(jpeg, 1.0, QImageIOHandler::TransformationNone, shrink);
        QVERIFY(once.has_value());
        QCOMPARE(once->reencodedSize.result(), sizeQtGives(jpeg, 1.0));
        const QSize full = QImage::fromData(jpeg, "jpeg").size();
        const QImage expected = readerReduced(jpeg, QSize((full.width() + shrink - 1) / shrink,
                                                          (full.height() + shrink - 1) / shrink));
        QCOMPARE(once->reduced, expected);
        QCOMPARE(once->reduced.colorSpace(), expected.colorSpace());
    }

    void declinesWhatItCannotMatch_data()
    {
        QTest::addColumn<QByteArray>("jpeg");

        QImage commented = grainyPicture(64, 64);
        commented.setText(QStringLiteral("Description"), QStringLiteral("holiday"));
        QTest::newRow("comment") << jpegOf(commented);
        QTest::newRow("grey picture")
            << jpegOf(grainyPicture(64, 64).convertToFormat(QImage::Format_Grayscale8));
        QTest::newRow("no JPEG") << QByteArray("<html>busy</html>");
        QTest::newRow("CMYK picture") << cmykJpeg(QSize(64, 64));
        // libjpeg fails only once every row is decoded and handed to the encoders, when it reads
        // on to the end of the file and meets a second frame header.
        const QByteArray whole = jpegOf(grainyPicture(640, 480));
        const qsizetype frame = whole.indexOf("\xFF\xC0");
        const qsizetype frameLength = (uchar(whole[frame + 2]) << 8) + uchar(whole[frame + 3]);
        QTest::newRow("broken after the last row")
            << whole.first(whole.size() - 2) + whole.mid(frame, 2 + frameLength) + "\xFF\xD9";
    }

    void declinesWhatItCannotMatch()
    {
        QFETCH(QByteArray, jpeg);
        QVERIFY(!JpegReencoding::reencodeOnce(jpeg, 1.0, QImageIOHandler::TransformationNone, 2)
                     .has_value());
    }
};

QTEST_MAIN(TestJpegReencoding)
#include "tst_jpegreencoding.moc"
