/*
 * Tests ImagePicker against an AppData test bed whose selection starts as a 64 x 48 image. Picking
 * a file URL must publish the selection exactly once and request dismissal exactly once. A
 * decodable file of an offered type gives a selection at the size its row names, and anything else
 * clears it. Cancelling dismisses without publishing. Further tests check that the static name
 * filters list every accepted ending in both cases, and that the static start folder follows HOME
 * and XDG_CONFIG_HOME, which each test overrides for its own duration.
 */
#include "AppData.h"
#include "Bundle.h"
#include "ImagePicker.h"
#include "TestBed.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes the image in memory with Qt's writer for the named format, giving the bytes that a row
// writes to disk.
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

// Sets an environment variable for as long as it lives.
class EnvironmentOverride {
public:
    // Reads the old state before overwriting it so that the destructor can put it back. m_name
    // keeps the caller's pointer, so the string must outlive the object; string literals do.
    EnvironmentOverride(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        // A variable that was absent is unset again rather than set empty, so a check for presence
        // alone sees the same environment as before.
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    // Copies are forbidden so that exactly one object restores the variable.
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

} // namespace

class TestImagePicker : public QObject {
    Q_OBJECT

    std::optional<AppDataBed> m_bed;
    // One directory serves every row. Each row writes under its own name, and gone.jpg is never
    // written, so that path stays absent.
    QTemporaryDir m_dir;

private slots:
    // A fresh bed for each test, with a non-null selection, so a test can tell a cleared or
    // replaced selection from the starting one.
    void init()
    {
        m_bed.emplace();
        m_bed->appData.setSelectedImage(makeTestImage(64, 48));
    }

    void cleanup() { m_bed.reset(); }

    // Decodable pictures come out 1024 wide at their own aspect: 400 x 300 gives 1024 x 768, and
    // the 2 x 1 GIF gives 1024 x 512. A PNG named .jpg is still taken, while a decodable PPM is
    // cleared because its ending is not offered.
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
        // A null byte array stands for no file: the path points into the directory, but nothing is
        // written there.
        const QString path = bytes.isNull() ? m_dir.filePath(name) : writeFile(m_dir, name, bytes);
        ImagePicker picker(m_bed->appData);
        QSignalSpy dismissed(&picker, &ImagePicker::dismissRequested);
        QSignalSpy published(&m_bed->appData, &AppData::selectedImageChanged);

        picker.pick(QUrl::fromLocalFile(path));
        // Clearing the selection publishes too, so every row expects exactly one change signal.
        QCOMPARE(published.size(), 1);
        // An invalid expected size means the selection must be null; any valid size means it must
        // be present.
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

    // Each pattern must be followed by a space or a closing parenthesis, so "*.tif" is not taken
    // as found merely because "*.tiff" contains it.
    void offersEveryAcceptedEndingInBothCases()
    {
        const QString filter = ImagePicker::nameFilters().join(QLatin1Char(' '));
        for (const char *ending : {"jpg", "jpeg", "png", "webp", "tif", "tiff", "bmp", "gif"}) {
            const QString pattern = QStringLiteral("*.") + QLatin1String(ending);
            QVERIFY2(filter.contains(pattern + QLatin1Char(' ')) ||
                         filter.contains(pattern + QLatin1Char(')')),
                     ending);
            // contains() is case-sensitive here, so the upper-case form must appear as a pattern
            // of its own.
            QVERIFY2(filter.contains(pattern.toUpper()), ending);
        }
    }

    // The user-dirs line is written in the file's own "$HOME/..." form. The last row names a
    // folder that does not exist: the expected result is then home itself, not the Pictures folder
    // that does exist.
    void opensInPicturesElseAtHome_data()
    {
        QTest::addColumn<QString>("userDirs"); // XDG_PICTURES_DIR line, or none
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");

        QTest::newRow("the usual Pictures folder")
            << QString() << QStringList{QStringLiteral("Pictures")} << QStringLiteral("Pictures");
        QTest::newRow("no Pictures folder") << QString() << QStringList() << QString();
        QTest::newRow("a Pictures folder named in the user's folders")
            << QStringLiteral("$HOME/Bilder")
            << QStringList{QStringLiteral("Pictures"), QStringLiteral("Bilder")}
            << QStringLiteral("Bilder");
        QTest::newRow("the named folder is gone")
            << QStringLiteral("$HOME/Bilder") << QStringList{QStringLiteral("Pictures")}
            << QString();
    }

    void opensInPicturesElseAtHome()
    {
        QFETCH(QString, userDirs);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral(".config"));
        // The config folder always exists, so the rows differ only in whether user-dirs.dirs is
        // present.
        QVERIFY(QDir().mkpath(config));
        for (const QString &folder : folders)
            QVERIFY(QDir(home.path()).mkpath(folder));
        if (!userDirs.isEmpty()) {
            QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write("XDG_PICTURES_DIR=\"" + userDirs.toUtf8() + "\"\n");
        }
        // The overrides are declared after the temporary home, so they are destroyed first and the
        // environment is restored before the folder is deleted.
        const EnvironmentOverride homeOverride("HOME", home.path().toUtf8());
        const EnvironmentOverride configOverride("XDG_CONFIG_HOME", config.toUtf8());
        // An empty expected name makes the comparison below the home folder itself.
        const QUrl folder = ImagePicker::startFolder();
        // Never the working directory, which means nothing to a person looking for a photo.
        QCOMPARE(folder, QUrl::fromLocalFile(QDir(home.path()).filePath(expected)));
    }
};

QTEST_MAIN(TestImagePicker)
#include "tst_imagepicker.moc"
