/*
 * Tests ImageCoding's decodeImage, readImageHeader and jpegData. The first table pairs bytes with
 * the jpegEndsTheData rule and an expected size, where an invalid QSize means no image; both
 * decode paths must agree on every row. The other tests check decoding past Qt's default
 * allocation limit, the inclusive pixel cap, and how quality values map onto the JPEG writer.
 */
#include "ImageCoding.h"
#include "TestSupport.h"

#include <QTest>

class TestImageCoding : public QObject {
    Q_OBJECT

private slots:
    void decodesOnlyWholeImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("jpegEndsTheData");
        QTest::addColumn<QSize>("expected"); // invalid: no image

        // Quality 1.0 is the top of the 0.0 to 1.0 scale, so the image is encoded at its best.
        const QByteArray jpeg = ImageCoding::jpegData(makeTestImage(120, 80), 1.0);
        // What a motion photo carries after its picture.
        const QByteArray trailer =
            QByteArray::fromHex("00000018") + QByteArray("ftypmp42") + QByteArray(64, 'v');
        QTest::newRow("whole JPEG") << jpeg << true << QSize(120, 80);
        // Zero bytes after the end marker are accepted, while the non-zero trailer below is
        // refused under the same rule.
        QTest::newRow("JPEG with trailing zero padding")
            << jpeg + QByteArray(16, '\0') << true << QSize(120, 80);
        // Keeps two thirds of the bytes, so the scan stops partway and no image may be returned.
        QTest::newRow("JPEG cut short") << jpeg.first(jpeg.size() * 2 / 3) << true << QSize();
        QTest::newRow("JPEG without its last byte") << jpeg.chopped(1) << true << QSize();
        QTest::newRow("JPEG with data after it") << jpeg + trailer << true << QSize();
        QTest::newRow("not an image") << QByteArray("<html>busy</html>") << true << QSize();
        QTest::newRow("no bytes") << QByteArray() << true << QSize();
        // With jpegEndsTheData off, the same trailer that was refused above is ignored and the 120
        // x 80 picture decodes.
        QTest::newRow("picked photo with data after it")
            << jpeg + trailer << false << QSize(120, 80);
        QTest::newRow("picked text") << QByteArray("<html>busy</html>") << false << QSize();
    }

    void decodesOnlyWholeImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, jpegEndsTheData);
        QFETCH(QSize, expected);
        // Only jpegEndsTheData is set, so every other rule keeps its default.
        const ImageCoding::DecodeRules rules{.jpegEndsTheData = jpegEndsTheData};
        const std::optional<QImage> image = ImageCoding::decodeImage(bytes, {.rules = rules});
        QCOMPARE(image.has_value(), expected.isValid());
        if (image)
            QCOMPARE(image->size(), expected);
        // The header-only read must give the same accept or refuse answer as the full decode.
        QCOMPARE(ImageCoding::readImageHeader(bytes, rules).has_value(), expected.isValid());
    }

    void decodesTenfoldResultsBeyondQtsDefaultLimit()
    {
        // 10240 x 7680 needs 300 MB as RGB32, over the reader's default 128 MB limit.
        QImage big(10240, 7680, QImage::Format_RGB32);
        big.fill(QColor(0x2B, 0x67, 0x8C));
        // A single flat colour at quality 0.5 keeps the encoded file small, although the decoded
        // result is large.
        const QByteArray jpeg = ImageCoding::jpegData(big, 0.5);
        // Frees the 300 MB source before decoding, so the source and the decoded copy are never in
        // memory together.
        big = QImage();
        const std::optional<QImage> decoded = ImageCoding::decodeImage(jpeg);
        QVERIFY(decoded.has_value());
        QCOMPARE(decoded->size(), QSize(10240, 7680));
    }

    void refusesPicturesLargerThanTheCap()
    {
        const QByteArray jpeg = ImageCoding::jpegData(makeTestImage(100, 100), 1.0);
        // The cap is inclusive: 9999 refuses the 10000-pixel picture and 10000 lets it through.
        QVERIFY(!ImageCoding::decodeImage(jpeg, {.rules = {.maxPixels = 100 * 100 - 1}}));
        QVERIFY(ImageCoding::decodeImage(jpeg, {.rules = {.maxPixels = 100 * 100}}));
    }

    void jpegQualityMapsToTheWritersScale()
    {
        const QImage image = makeTestImage(200, 200);
        const QByteArray best = ImageCoding::jpegData(image, 1.0);
        const QByteArray worst = ImageCoding::jpegData(image, 0.0);
        // FF D8 is the JPEG start-of-image marker, so the output is a real JPEG stream.
        QVERIFY(best.startsWith("\xFF\xD8"));
        QVERIFY(worst.size() < best.size());
        QCOMPARE(ImageCoding::jpegData(image, 7.0), best); // out-of-range quality is clamped
        // A null image gives empty bytes, not a failure of another kind.
        QVERIFY(ImageCoding::jpegData(QImage(), 1.0).isEmpty());
    }
};

QTEST_MAIN(TestImageCoding)
#include "tst_imagecoding.moc"
