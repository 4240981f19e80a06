/*
 * Tests HistoryPictures::decode, which reads a picture file and returns an image of exactly the
 * asked size, scaled to cover it, cut about the centre, with corners rounded by the given radius
 * and made transparent. The source pictures are coloured bands, so the colour at the centre and
 * near the left edge shows which part the cut kept. Other cases check that an EXIF turn is applied
 * before the cut, and that an unreadable, cut-short, too-large or zero-sized request gives a null
 * image.
 */
#include "HistoryPicture.h"
#include "ImageCoding.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

namespace {

// Three upright bands, red | green | blue, so a cut shows which part of the picture was kept.
QImage bands(int width, int height, Qt::Orientation across = Qt::Horizontal)
{
    // With Qt::Horizontal the bands run left to right and each fills the full height; with
    // Qt::Vertical they run top to bottom. The extra pixel on each band covers the rounding of
    // width × i / 3, so no column is left unpainted.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        if (across == Qt::Horizontal)
            painter.fillRect(QRect(width * i / 3, 0, width / 3 + 1, height), colours[i]);
        else
            painter.fillRect(QRect(0, height * i / 3, width, height / 3 + 1), colours[i]);
    }
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps the flat colours close enough for the 40-per-channel tolerance in isNear.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

// The JPEG with an EXIF block saying "turn a quarter clockwise to show" (orientation 6), as a
// phone camera writes a portrait photo.
QByteArray withQuarterTurn(QByteArray jpeg)
{
    const QByteArray exif("\xFF\xE1\x00\x22"
                          "Exif\0\0"
                          "MM\x00\x2A\x00\x00\x00\x08"
                          "\x00\x01"
                          "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                          "\x00\x00\x00\x00",
                          36);
    return jpeg.insert(2, exif);
}

// A JPEG whose frame header claims `width` x `height`.
QByteArray jpegClaiming(int width, int height)
{
    // The JPEG standard puts the frame's height and then its width, each big-endian, at offsets 5
    // to 8 after the start-of-frame marker; only those four bytes are changed, so the data still
    // belongs to a 30 × 30 picture.
    QByteArray bytes = jpeg(bands(30, 30));
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

bool isNear(QRgb pixel, QColor expected)
{
    const QColor colour = QColor::fromRgba(pixel);
    // A pixel passes only when it is fully opaque and each channel lies within 40 of the expected
    // colour, which allows for JPEG loss and the blur of scaling.
    return qAlpha(pixel) == 255 && qAbs(colour.red() - expected.red()) < 40 &&
           qAbs(colour.green() - expected.green()) < 40 &&
           qAbs(colour.blue() - expected.blue()) < 40;
}

} // namespace

class TestHistoryPictures : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &bytes)
    {
        // Every case is written under the same name ending in .png, whatever its bytes are, so
        // decode has to go by the file's contents.
        const QString path = m_dir.filePath(QStringLiteral("picture_upscaled.png"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the picture");
        return path;
    }

private slots:
    // The picture is scaled by the larger of the two ratios, then cut about its centre. For 1200 ×
    // 300 into 120 × 120 the scale is 0.4, giving 480 × 120; the middle 120 columns lie in the
    // green band, so the left edge is green too. For 600 × 300 into 358 × 100 the scale is about
    // 0.597, the full width is kept, and the left edge stays red.
    void keepsTheCentreAtTheDrawnSize_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("centre");
        QTest::addColumn<QColor>("leftEdge");

        // A wide picture in a square loses its sides; a tall one in a wide box its top and
        // bottom; the bands say which part is left.
        QTest::newRow("wide picture, square box")
            << jpeg(bands(1200, 300)) << QSize(120, 120) << QColor(Qt::green) << QColor(Qt::green);
        QTest::newRow("wide picture, wider box")
            << jpeg(bands(600, 300)) << QSize(358, 100) << QColor(Qt::green) << QColor(Qt::red);
        QTest::newRow("tall picture, wide box")
            << jpeg(bands(300, 900, Qt::Vertical)) << QSize(358, 200) << QColor(Qt::green)
            << QColor(Qt::green);
        QTest::newRow("small picture is enlarged to cover")
            << jpeg(bands(40, 10)) << QSize(300, 300) << QColor(Qt::green) << QColor(Qt::green);
        QTest::newRow("large result decoded small")
            << jpeg(bands(6000, 4500)) << QSize(358, 200) << QColor(Qt::green) << QColor(Qt::red);
        // Stored on its side with an EXIF turn: bands that run across once turned upright.
        QTest::newRow("EXIF turn applied before the cut")
            << withQuarterTurn(jpeg(bands(900, 300))) << QSize(300, 100) << QColor(Qt::green)
            << QColor(Qt::green);
        QTest::newRow("PNG bytes") <<
            [] {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                bands(1200, 300).save(&buffer, "PNG");
                return bytes;
            }() << QSize(120, 120) << QColor(Qt::green)
                                   << QColor(Qt::green);
    }

    void keepsTheCentreAtTheDrawnSize()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(QColor, centre);
        QFETCH(QColor, leftEdge);
        // 16 is the corner radius; the checks below sample the centre, a point two pixels in from
        // the left edge, and the corners.
        const QImage picture = HistoryPictures::decode(write(file), size, 16);
        QCOMPARE(picture.size(), size);
        QVERIFY(picture.hasAlphaChannel());
        QVERIFY(isNear(picture.pixel(size.width() / 2, size.height() / 2), centre));
        QVERIFY(isNear(picture.pixel(2, size.height() / 2), leftEdge));
        // Rounded: the very corners are clear, the middle of each edge is not.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(size.width() - 1, size.height() - 1)), 0);
        QCOMPARE(qAlpha(picture.pixel(size.width() / 2, 0)), 255);
    }

    void squareCornersWithoutRadius()
    {
        // With a radius of 0 no corner is cleared, so the top-left pixel stays opaque.
        const QImage picture = HistoryPictures::decode(write(jpeg(bands(90, 30))), {40, 40}, 0);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 255);
    }

    void noPicture_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");

        const QByteArray whole = jpeg(bands(300, 200));
        QTest::newRow("not an image") << QByteArray("{\"result_url\": null}") << QSize(50, 50);
        QTest::newRow("empty file") << QByteArray() << QSize(50, 50);
        QTest::newRow("JPEG cut short") << whole.left(whole.size() * 2 / 3) << QSize(50, 50);
        // The header claims 20000 × 20000 while the data is for 30 × 30, so decode must refuse it
        // and not allocate the claimed size.
        QTest::newRow("claims more pixels than decoding accepts")
            << jpegClaiming(20000, 20000) << QSize(50, 50);
        // A zero width leaves nothing to draw into, even though the file itself decodes.
        QTest::newRow("nothing to draw into") << whole << QSize(0, 200);
    }

    void noPicture()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QVERIFY(HistoryPictures::decode(write(file), size, 16).isNull());
    }

    void missingFile()
    {
        QVERIFY(HistoryPictures::decode(m_dir.filePath(QStringLiteral("gone.png")), {50, 50}, 16)
                    .isNull());
    }
};

QTEST_MAIN(TestHistoryPictures)
#include "tst_historypictures.moc"
