#include "AppData.h"
#include "Bundle.h"
#include "ImagePicker.h"
#include "TestBed.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Qt writes no GIF, so this one is spelled out: a 2 x 1 picture, one red and one blue pixel.
const QByteArray twoPixelGif = QByteArray::fromHex("474946383961"         // GIF89a
                                                   "02000100800000"       // 2 x 1, 2-entry palette
                                                   "ff00000000ff"         // red, blue
                                                   "2c000000000200010000" // image descriptor
                                                   "0202440a00"           // LZW data
                                                   "3b");                 // trailer

} // namespace

class TestImagePicker : public QObject {
    Q_OBJECT

    std::optional<AppDataBed> m_bed;
    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return path;
    }

private slots:
    void init()
    {
        m_bed.emplace();
        m_bed->appData.setSelectedImage(makeTestImage(64, 48));
    }

    void cleanup() { m_bed.reset(); }

    void pickDecidesTheSelection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no file
        QTest::addColumn<QSize>("selected");   // invalid: selection cleared

        const QImage photo = makeTestImage(400, 300);
        QTest::newRow("JPEG") << QStringLiteral("a.jpg") << encoded(photo, "jpeg")
                              << QSize(1024, 768);
        QTest::newRow("PNG") << QStringLiteral("a.png") << encoded(photo, "png")
                             << QSize(1024, 768);
        QTest::newRow("WebP") << QStringLiteral("a.webp") << encoded(photo, "webp")
                              << QSize(1024, 768);
        QTest::newRow("TIFF") << QStringLiteral("a.tiff") << encoded(photo, "tiff")
                              << QSize(1024, 768);
        QTest::newRow("BMP") << QStringLiteral("a.bmp") << encoded(photo, "bmp")
                             << QSize(1024, 768);
        QTest::newRow("GIF") << QStringLiteral("a.gif") << twoPixelGif << QSize(1024, 512);
        QTest::newRow("PNG named .jpg")
            << QStringLiteral("b.jpg") << encoded(photo, "png") << QSize(1024, 768);
        QTest::newRow("no image clears")
            << QStringLiteral("c.jpg") << QByteArray("hello") << QSize();
        QTest::newRow("unreadable file clears")
            << QStringLiteral("gone.jpg") << QByteArray() << QSize();
        QTest::newRow("a type not offered clears")
            << QStringLiteral("a.ppm") << encoded(photo, "ppm") << QSize();
    }

    void pickDecidesTheSelection()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, selected);
        const QString path = bytes.isNull() ? m_dir.filePath(name) : writeFile(name, bytes);
        ImagePicker picker(m_bed->appData);
        QSignalSpy dismissed(&picker, &ImagePicker::dismissRequested);
        QSignalSpy published(&m_bed->appData, &AppData::selectedImageChanged);

        picker.pick(QUrl::fromLocalFile(path));
        QCOMPARE(published.size(), 1);
        QCOMPARE(m_bed->appData.selectedImage().isNull(), !selected.isValid());
        if (selected.isValid())
            QCOMPARE(m_bed->appData.selectedImage().size(), selected);
        QCOMPARE(dismissed.size(), 1);
    }

    void cancelLeavesTheSelection()
    {
        const QImage before = m_bed->appData.selectedImage();
        ImagePicker picker(m_bed->appData);
        QSignalSpy dismissed(&picker, &ImagePicker::dismissRequested);
        QSignalSpy published(&m_bed->appData, &AppData::selectedImageChanged);
        picker.cancel();
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(published.size(), 0);
        QCOMPARE(m_bed->appData.selectedImage(), before);
    }

    void offersEveryAcceptedEndingInBothCases()
    {
        const QString filter = ImagePicker::nameFilters().join(QLatin1Char(' '));
        for (const char *ending : {"jpg", "jpeg", "png", "webp", "tif", "tiff", "bmp", "gif"}) {
            const QString pattern = QStringLiteral("*.") + QLatin1String(ending);
            QVERIFY2(filter.contains(pattern + QLatin1Char(' ')) ||
                         filter.contains(pattern + QLatin1Char(')')),
                     ending);
            QVERIFY2(filter.contains(pattern.toUpper()), ending);
        }
    }
};

QTEST_MAIN(TestImagePicker)
#include "tst_imagepicker.moc"
