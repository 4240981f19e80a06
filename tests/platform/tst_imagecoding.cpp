#include "ImageCoding.h"
#include "TestSupport.h"

#include <QTest>

class TestImageCoding : public QObject {
    Q_OBJECT

private slots:
    void decodesOnlyWholeImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("expected"); // invalid: no image

        const QByteArray jpeg = ImageCoding::jpegData(makeTestImage(120, 80), 1.0);
        QTest::newRow("whole JPEG") << jpeg << QSize(120, 80);
        QTest::newRow("JPEG with trailing zero padding")
            << jpeg + QByteArray(16, '\0') << QSize(120, 80);
        QTest::newRow("JPEG cut short") << jpeg.first(jpeg.size() * 2 / 3) << QSize();
        QTest::newRow("JPEG without its last byte") << jpeg.chopped(1) << QSize();
        QTest::newRow("not an image") << QByteArray("<html>busy</html>") << QSize();
        QTest::newRow("no bytes") << QByteArray() << QSize();
    }

    void decodesOnlyWholeImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, expected);
        const std::optional<QImage> image = ImageCoding::decodeImage(bytes);
        QCOMPARE(image.has_value(), expected.isValid());
        if (image)
            QCOMPARE(image->size(), expected);
    }

    void decodesTenfoldResultsBeyondQtsDefaultLimit()
    {
        // 10240 x 7680 needs 300 MB as RGB32, over the reader's default 128 MB limit.
        QImage big(10240, 7680, QImage::Format_RGB32);
        big.fill(QColor(0x2B, 0x67, 0x8C));
        const QByteArray jpeg = ImageCoding::jpegData(big, 0.5);
        big = QImage();
        const std::optional<QImage> decoded = ImageCoding::decodeImage(jpeg);
        QVERIFY(decoded.has_value());
        QCOMPARE(decoded->size(), QSize(10240, 7680));
    }

    void refusesPicturesLargerThanTheCap()
    {
        const QByteArray jpeg = ImageCoding::jpegData(makeTestImage(100, 100), 1.0);
        QVERIFY(!ImageCoding::decodeImage(jpeg, 100 * 100 - 1));
        QVERIFY(ImageCoding::decodeImage(jpeg, 100 * 100));
    }

    void jpegQualityMapsToTheWritersScale()
    {
        const QImage image = makeTestImage(200, 200);
        const QByteArray best = ImageCoding::jpegData(image, 1.0);
        const QByteArray worst = ImageCoding::jpegData(image, 0.0);
        QVERIFY(best.startsWith("\xFF\xD8"));
        QVERIFY(worst.size() < best.size());
        QCOMPARE(ImageCoding::jpegData(image, 7.0), best); // out-of-range quality is clamped
        QVERIFY(ImageCoding::jpegData(QImage(), 1.0).isEmpty());
    }
};

QTEST_MAIN(TestImageCoding)
#include "tst_imagecoding.moc"
