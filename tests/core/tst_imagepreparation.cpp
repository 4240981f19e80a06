/*
 * Tests prepareImage and prepareImageFile by the pixels they produce and the lines they print to
 * the console. Pictures wider than high are drawn 1024 wide; all others are drawn 700 high. Six
 * size lines always come first, followed by one "Compressed Image" line for each pass that lowers
 * the JPEG quality in steps of 0.1 while the data exceed 204 800 bytes. File input must also
 * honour EXIF orientation, must report the size of Qt's full upright decode, must agree with the
 * decoder's reduced decode, and must yield nothing, with no output, when the file holds no
 * picture.
 */
#include "ImageCoding.h"
#include "ImagePreparation.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The byte limit the compression passes aim below; 204 800 is 200 × 1024, so 200 KB in the printed
// lines.
constexpr qsizetype limit = 204'800;

// Encodes through Qt's writer. A quality of -1 leaves the writer's default, and progressive asks
// for a progressive JPEG scan.
QByteArray encoded(const QImage &image, const char *format, int quality = -1,
                   bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Stored landscape, with the left quarter blue and the rest red, so each orientation shows
// where the blue band must end up.
QImage bandedPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(Qt::red));
    QPainter(&image).fillRect(0, 0, size.width() / 4, size.height(), QColor(Qt::blue));
    return image;
}

// Thresholds leave room for JPEG noise: blue must be strong and red weak, and isRed below is the
// mirror case.
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

QImage greyNoise(const QSize &size)
{
    // A fixed seed makes the noise, and so every JPEG size derived from it, the same on each run.
    QRandomGenerator random(20'240'601);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // bounded(2) gives 0 or 1, so each pixel is pure black or pure white, the costliest
            // content for JPEG.
            const int value = random.bounded(2) * 255;
            line[x] = qRgb(value, value, value);
        }
    }
    return image;
}

QImage noiseAbove(const QImage &noise, int rows)
{
    QImage image = noise.copy();
    // Keeps the first rows of noise and paints everything from row `rows` down in flat mid-grey,
    // so the row count alone sets how large the JPEG is.
    QPainter(&image).fillRect(0, rows, image.width(), image.height() - rows, QColor(128, 128, 128));
    return image;
}

qsizetype jpegSize(const QImage &image, double quality)
{
    return ImageCoding::jpegData(image, quality).size();
}

// Noise in the top rows and flat grey below, with as many noise rows as still fit the limit at
// quality 0.7: its JPEG is over the limit at 1.0, 0.9 and 0.8 and under it at the third step.
QImage fitsAtTheThirdStep()
{
    // A binary search between a row count that fits at 0.7 and one that overflows. It assumes that
    // flat grey fits and that full noise does not; qualityStepsDown checks the result at 0.8.
    const QImage noise = greyNoise({1024, 768});
    int fits = 0;
    int overflows = noise.height();
    while (overflows - fits > 1) {
        // The midpoint of the two bounds, e.g. 384 for 0 and 768. The conditional assignment below
        // moves whichever bound that midpoint's 0.7 size decides, until the bounds are adjacent.
        const int rows = (fits + overflows) / 2;
        (jpegSize(noiseAbove(noise, rows), 0.7) <= limit ? fits : overflows) = rows;
    }
    return noiseAbove(noise, fits);
}

struct CompressionLine {
    qsizetype kilobytes;
    QString quality;
};

QList<CompressionLine> compressionLines(const QStringList &lines)
{
    // Lines that do not match are skipped. The quality is kept as text, so the exact printed
    // double is compared.
    static const QRegularExpression pattern(
        QStringLiteral("^Compressed Image - Size: (\\d+) KB at quality: (\\S+)$"));
    QList<CompressionLine> found;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            found.append({match.captured(1).toLongLong(), match.captured(2)});
    }
    return found;
}

QString sizeLine(const QString &label, qsizetype bytes)
{
    // Integer division truncates: 204 801 bytes print as 200 KB, and 1 535 bytes as 1 KB.
    return label + QString::number(bytes / 1024) + QStringLiteral(" KB");
}

} // namespace

class TestImagePreparation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Checks the lines of one preparation up to the drawing's JPEG size, which only the encoder
    // knows, and that no compression pass followed.
    void verifySizeLines(const QStringList &lines, qsizetype originalBytes,
                         const QStringList &sizeTexts)
    {
        // Exactly six lines, because any compression pass would add a seventh.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], sizeLine(QStringLiteral("Original Image - Size: "), originalBytes));
        QCOMPARE(lines[1], QStringLiteral("Original Image - WIDTH: ") + sizeTexts[0]);
        QCOMPARE(lines[2], QStringLiteral("Original Image - HEIGHT: ") + sizeTexts[1]);
        QCOMPARE(lines[3], QStringLiteral("Scaled Down Image - WIDTH: ") + sizeTexts[2]);
        QCOMPARE(lines[4], QStringLiteral("Scaled Down Image - HEIGHT: ") + sizeTexts[3]);
        QVERIFY2(QRegularExpression(QStringLiteral("^Scaled Down Image - SIZE: \\d+ KB$"))
                     .match(lines[5])
                     .hasMatch(),
                 qPrintable(lines[5]));
    }

private slots:
    // Examples: 3024 x 4032 is higher than wide, so it is drawn 700 high and 3024 × 700 / 4032 =
    // 525 wide. 300 x 200 is enlarged to 1024 wide, and its height prints as 682.6666666666667
    // while the pixels round it to 683.
    void sizesFollowTheRule_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QStringList>("sizeTexts"); // original w, h, then drawn w, h
        QTest::addColumn<QSize>("pixels");

        QTest::newRow("4032 x 3024, wider than high")
            << QSize(4032, 3024)
            << QStringList{QStringLiteral("4032.0"), QStringLiteral("3024.0"),
                           QStringLiteral("1024.0"), QStringLiteral("768.0")}
            << QSize(1024, 768);
        QTest::newRow("3024 x 4032, higher than wide")
            << QSize(3024, 4032)
            << QStringList{QStringLiteral("3024.0"), QStringLiteral("4032.0"),
                           QStringLiteral("525.0"), QStringLiteral("700.0")}
            << QSize(525, 700);
        QTest::newRow("1920 x 1080")
            << QSize(1920, 1080)
            << QStringList{QStringLiteral("1920.0"), QStringLiteral("1080.0"),
                           QStringLiteral("1024.0"), QStringLiteral("576.0")}
            << QSize(1024, 576);
        QTest::newRow("1000 x 1000, a square takes the 700-high branch")
            << QSize(1000, 1000)
            << QStringList{QStringLiteral("1000.0"), QStringLiteral("1000.0"),
                           QStringLiteral("700.0"), QStringLiteral("700.0")}
            << QSize(700, 700);
        QTest::newRow("300 x 200, enlarged, division first")
            << QSize(300, 200)
            << QStringList{QStringLiteral("300.0"), QStringLiteral("200.0"),
                           QStringLiteral("1024.0"), QStringLiteral("682.6666666666667")}
            << QSize(1024, 683);
    }

    void sizesFollowTheRule()
    {
        QFETCH(QSize, photo);
        QFETCH(QStringList, sizeTexts);
        QFETCH(QSize, pixels);
        const QImage picture = makeTestImage(photo.width(), photo.height());
        // What the drawing must look like, away from the fractional edge.
        const QImage reference =
            picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        {
            ConsoleCapture capture;
            const std::optional<QImage> prepared = prepareImage(picture);
            QVERIFY(prepared.has_value());
            QCOMPARE(prepared->size(), pixels);
            // In memory, the first line counts the source picture encoded at quality 1.0.
            verifySizeLines(capture.lines(), jpegSize(picture, 1.0), sizeTexts);
        }

        // From a file, where large JPEGs are decoded at a reduced scale: the same rules.
        const QString path =
            writeFile(m_dir, QStringLiteral("photo.jpg"), encoded(picture, "jpeg", 92));
        ConsoleCapture capture;
        const std::optional<PreparedImage> prepared = prepareImageFile(path);
        QVERIFY(prepared.has_value());
        QCOMPARE(prepared->image.size(), pixels);
        // The stored JPEG must decode to the same size as the prepared image.
        QCOMPARE(ImageCoding::decodeImage(prepared->jpegData)->size(), pixels);
        verifySizeLines(capture.lines(), jpegSize(QImage(path), 1.0), sizeTexts);
        for (const QPoint &at : {QPoint(pixels.width() / 2, pixels.height() / 2),
                                 QPoint(pixels.width() / 5, pixels.height() / 3)}) {
            const QRgb got = prepared->image.pixel(at);
            const QRgb want = reference.pixel(at);
            // Each channel may differ by up to 15 from the reference, leaving room for JPEG loss
            // and resampling.
            QVERIFY2(qAbs(qRed(got) - qRed(want)) < 16 && qAbs(qGreen(got) - qGreen(want)) < 16 &&
                         qAbs(qBlue(got) - qBlue(want)) < 16,
                     qPrintable(QStringLiteral("pixel at %1,%2").arg(at.x()).arg(at.y())));
        }
    }

    void qualityStepsDown_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QStringList>("qualities");
        QTest::addColumn<bool>("fitsAtTheEnd");

        // 1.0 minus 0.1 three times prints 0.7000000000000001 because of binary rounding; the rows
        // pin these texts digit for digit.
        QTest::newRow("fits at the third step")
            << fitsAtTheThirdStep()
            << QStringList{QStringLiteral("0.9"), QStringLiteral("0.8"),
                           QStringLiteral("0.7000000000000001")}
            << true;
        // Pure noise stays over the limit even at the lowest quality; the tenth quality is
        // still above zero, so there is an eleventh pass, and its data are used all the same.
        QTest::newRow("never fits") << greyNoise({1024, 1000})
                                    << QStringList{QStringLiteral("0.9"),
                                                   QStringLiteral("0.8"),
                                                   QStringLiteral("0.7000000000000001"),
                                                   QStringLiteral("0.6000000000000001"),
                                                   QStringLiteral("0.5000000000000001"),
                                                   QStringLiteral("0.40000000000000013"),
                                                   QStringLiteral("0.30000000000000016"),
                                                   QStringLiteral("0.20000000000000015"),
                                                   QStringLiteral("0.10000000000000014"),
                                                   QStringLiteral("1.3877787807814457e-16"),
                                                   QStringLiteral("-0.09999999999999987")}
                                    << false;
    }

    void qualityStepsDown()
    {
        QFETCH(QImage, picture);
        QFETCH(QStringList, qualities);
        QFETCH(bool, fitsAtTheEnd);
        // Checks the fixture first, so a wrong fixture fails with its own message instead of a
        // confusing count of passes.
        QVERIFY2(jpegSize(picture, 0.8) > limit, "the fixture must need a third step");
        QVERIFY2((jpegSize(picture, 0.0) <= limit) == fitsAtTheEnd,
                 "the fixture must end as the row says");

        ConsoleCapture capture;
        const std::optional<QImage> prepared = prepareImage(picture);
        QVERIFY(prepared.has_value());
        // Compression never rescales: both fixtures are already 1024 wide and wider than high.
        QCOMPARE(prepared->size(), picture.size());
        const QList<CompressionLine> passes = compressionLines(capture.lines());
        QStringList printed;
        for (const CompressionLine &pass : passes)
            printed << pass.quality;
        QCOMPARE(printed, qualities);
        // Six size lines plus one line for each quality pass, and nothing else.
        QCOMPARE(capture.lines().size(), 6 + qualities.size());
        // Every pass but the last was still over the limit, so at least 200 KB after truncation.
        for (qsizetype i = 0; i + 1 < passes.size(); ++i)
            QVERIFY(passes[i].kilobytes >= limit / 1024);
        QCOMPARE(passes.last().kilobytes <= limit / 1024, fitsAtTheEnd);
    }

    // EXIF orientation 6 turns the stored landscape a quarter right, moving the left-hand blue
    // band to the top; 8 moves it to the bottom; 3 moves it to the right. Each portrait result is
    // 200 x 400, drawn 700 high and 350 wide.
    void turnsPhotosUpright_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QStringList>("sizeTexts");
        QTest::addColumn<QPoint>("blueAt");
        QTest::addColumn<QPoint>("redAt");

        const QStringList portrait{QStringLiteral("200.0"), QStringLiteral("400.0"),
                                   QStringLiteral("350.0"), QStringLiteral("700.0")};
        QTest::newRow("turned right, small")
            << QSize(400, 200) << 6 << portrait << QPoint(175, 60) << QPoint(175, 640);
        QTest::newRow("turned right, decoded at a quarter")
            << QSize(4000, 2000) << 6
            << QStringList{QStringLiteral("2000.0"), QStringLiteral("4000.0"),
                           QStringLiteral("350.0"), QStringLiteral("700.0")}
            << QPoint(175, 60) << QPoint(175, 640);
        QTest::newRow("turned left")
            << QSize(400, 200) << 8 << portrait << QPoint(175, 640) << QPoint(175, 60);
        QTest::newRow("upside down")
            << QSize(400, 200) << 3
            << QStringList{QStringLiteral("400.0"), QStringLiteral("200.0"),
                           QStringLiteral("1024.0"), QStringLiteral("512.0")}
            << QPoint(1000, 256) << QPoint(24, 256);

        // Large enough to be decoded once at full size and reduced, in every orientation: the
        // blue band ends up left or right, top or bottom, as the orientation mirrors it or not.
        const QStringList wide{QStringLiteral("2600.0"), QStringLiteral("1400.0"),
                               QStringLiteral("1024.0"), QStringLiteral("551.3846153846154")};
        // For the high texts, 1400 × 700 / 2600 gives 376.92…; for the wide ones above, 1400 ×
        // 1024 / 2600 gives 551.38…. The probe points sit inside the band and the red area of
        // those sizes.
        const QStringList high{QStringLiteral("1400.0"), QStringLiteral("2600.0"),
                               QStringLiteral("376.9230769230769"), QStringLiteral("700.0")};
        const QPoint left(100, 276);
        const QPoint right(924, 276);
        const QPoint top(188, 60);
        const QPoint bottom(188, 640);
        const struct {
            int orientation;
            bool quarter;
            bool blueFirst; // left or top
        } decodedOnce[] = {{1, false, true}, {2, false, false}, {3, false, false},
                           {4, false, true}, {5, true, true},   {6, true, true},
                           {7, true, false}, {8, true, false}};
        // Rows with quarter set (orientations 5 to 8) swap width and height, so they take the high
        // texts and probe top and bottom instead of left and right.
        for (const auto &row : decodedOnce) {
            const QPoint first = row.quarter ? top : left;
            const QPoint last = row.quarter ? bottom : right;
            const QByteArray name =
                "decoded once, orientation " + QByteArray::number(row.orientation);
            QTest::newRow(name.constData())
                << QSize(2600, 1400) << row.orientation << (row.quarter ? high : wide)
                << (row.blueFirst ? first : last) << (row.blueFirst ? last : first);
        }
    }

    void turnsPhotosUpright()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QStringList, sizeTexts);
        QFETCH(QPoint, blueAt);
        QFETCH(QPoint, redAt);
        // The band is encoded at quality 95 and tagged with the row's orientation before it is
        // written to disk.
        const QByteArray jpeg =
            withExifOrientation(encoded(bandedPicture(stored), "jpeg", 95), quint16(orientation));
        const QString path = writeFile(m_dir, QStringLiteral("turned.jpg"), jpeg);

        ConsoleCapture capture;
        const std::optional<PreparedImage> prepared = prepareImageFile(path);
        QVERIFY(prepared.has_value());
        const QStringList lines = capture.lines();
        // At least six lines, since a quality pass may follow the size lines.
        QVERIFY(lines.size() >= 6);
        // Qt's auto-transformed decode is the upright picture whose size at quality 1.0 the first
        // line must print.
        QImageReader upright(path);
        upright.setAutoTransform(true);
        QCOMPARE(lines[0], sizeLine(QStringLiteral("Original Image - Size: "),
                                    jpegSize(upright.read(), 1.0)));
        QCOMPARE(lines.mid(1, 4),
                 (QStringList{QStringLiteral("Original Image - WIDTH: ") + sizeTexts[0],
                              QStringLiteral("Original Image - HEIGHT: ") + sizeTexts[1],
                              QStringLiteral("Scaled Down Image - WIDTH: ") + sizeTexts[2],
                              QStringLiteral("Scaled Down Image - HEIGHT: ") + sizeTexts[3]}));
        QVERIFY(isBlue(prepared->image.pixel(blueAt)));
        QVERIFY(isRed(prepared->image.pixel(redAt)));
    }

    // The first line counts the bytes of Qt's full decode encoded at quality 1.0, whichever way
    // the photo is decoded: once for the count and the drawing, or by Qt when the one decode
    // cannot match it.
    void firstLineIsQtsFullSizeJpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("pixels");

        const QImage photo = makeTestImage(2600, 1400);
        const QByteArray jpeg = encoded(photo, "jpeg", 92);
        QTest::newRow("upright") << jpeg << QSize(1024, 552);
        QTest::newRow("progressive") << encoded(photo, "jpeg", 92, true) << QSize(1024, 552);
        // Turned right, the 2600 x 1400 photo becomes 1400 x 2600 and is drawn 700 high, 1400 ×
        // 700 / 2600 ≈ 376.9 rounding to 377 wide.
        QTest::newRow("turned right") << withExifOrientation(jpeg, 6) << QSize(377, 700);
        // A motion photo's video, or a maker's trailer, after the picture.
        QTest::newRow("data after the picture")
            << jpeg + QByteArray(64 * 1024, '\x5A') << QSize(1024, 552);
        // What is missing is grey in Qt's decode; the count must hold the same grey.
        QTest::newRow("cut short in the scan")
            << jpeg.first(jpeg.size() * 3 / 5) << QSize(1024, 552);
        QTest::newRow("cut short, turned")
            << withExifOrientation(jpeg, 8).first(jpeg.size() * 3 / 5) << QSize(377, 700);
        QTest::newRow("grey, decoded by Qt")
            << encoded(photo.convertToFormat(QImage::Format_Grayscale8), "jpeg", 92)
            << QSize(1024, 552);
        QTest::newRow("CMYK, decoded by Qt") << cmykJpeg(QSize(2600, 1400)) << QSize(1024, 552);
    }

    void firstLineIsQtsFullSizeJpeg()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, pixels);
        const QString path = writeFile(m_dir, QStringLiteral("photo.jpg"), bytes);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage upright = reader.read();
        QVERIFY(!upright.isNull());

        ConsoleCapture capture;
        const std::optional<PreparedImage> prepared = prepareImageFile(path);
        QVERIFY(prepared.has_value());
        QCOMPARE(prepared->image.size(), pixels);
        const QStringList lines = capture.lines();
        QVERIFY(lines.size() >= 6);
        QCOMPARE(lines[0],
                 sizeLine(QStringLiteral("Original Image - Size: "), jpegSize(upright, 1.0)));
    }

    // An upright photo large enough to be reduced on load is drawn from the JPEG decoder's own
    // reduced decode: its prepared pixels and every line after the original's size are those of
    // that picture prepared in memory, so what is stored and printed does not drift.
    void uprightPhotosAreDrawnFromTheDecodersReducedDecode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("reduced");

        // Halving 4032 x 3024 gives 2016 x 1512. An eighth of 8192 x 6144 is already 1024 x 768,
        // the drawn size.
        const QByteArray photo = encoded(makeTestImage(4032, 3024), "jpeg", 92);
        QTest::newRow("12 MP at a half") << photo << QSize(2016, 1512);
        QTest::newRow("progressive, at a half")
            << encoded(makeTestImage(4032, 3024), "jpeg", 92, true) << QSize(2016, 1512);
        QTest::newRow("8192 x 6144 at an eighth")
            << encoded(makeTestImage(8192, 6144), "jpeg", 92) << QSize(1024, 768);
    }

    void uprightPhotosAreDrawnFromTheDecodersReducedDecode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, reduced);
        const QString path = writeFile(m_dir, QStringLiteral("photo.jpg"), bytes);
        QImageReader reader(path);
        // Qt's reader is asked for the reduced size itself, giving the picture that the in-memory
        // path prepares.
        reader.setScaledSize(reduced);
        const QImage decoded = reader.read();
        QCOMPARE(decoded.size(), reduced);

        ConsoleCapture inMemory;
        const std::optional<QImage> expected = prepareImage(decoded);
        QVERIFY(expected.has_value());
        ConsoleCapture fromFile;
        const std::optional<PreparedImage> prepared = prepareImageFile(path);
        QVERIFY(prepared.has_value());
        // Converted to the expected format first, so only pixels are compared.
        QCOMPARE(prepared->image.convertToFormat(expected->format()), *expected);
        // The first three lines differ by design: the file reports its full original size and
        // width and height, while memory sees only the reduced decode.
        QCOMPARE(fromFile.lines().mid(3), inMemory.lines().mid(3));
    }

    void filesWithoutAPictureGiveNothing_data()
    {
        // QByteArray("") is empty but not null, so the empty row still writes a file; only the
        // null row leaves it missing.
        QTest::addColumn<QByteArray>("bytes"); // null: no file at all

        QTest::newRow("text named .jpg") << QByteArray("<html>not a photo</html>");
        QTest::newRow("empty file") << QByteArray("");
        // The length is given because the bytes contain a zero, which would end a plain C string
        // early.
        QTest::newRow("JPEG header only") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
        QTest::newRow("missing file") << QByteArray();
    }

    void filesWithoutAPictureGiveNothing()
    {
        QFETCH(QByteArray, bytes);
        const QString path = bytes.isNull() ? m_dir.filePath(QStringLiteral("gone.jpg"))
                                            : writeFile(m_dir, QStringLiteral("broken.jpg"), bytes);
        ConsoleCapture capture;
        QVERIFY(!prepareImageFile(path).has_value());
        // A failure must print nothing at all, not even the original's size.
        QCOMPARE(capture.lines(), QStringList());
    }
};

QTEST_MAIN(TestImagePreparation)
#include "tst_imagepreparation.moc"
