/*
 * Tests how ImageUpscalerService keeps its history of image pairs in UserDefaults and saves images
 * into the documents directory. Each test gets a new Bed, whose service reads and writes through
 * the bed's defaults. record() builds entries with predictable IDs, paths and timestamps. The
 * tests pin the exact stored JSON bytes, newest-first order after reopening the file, and
 * tolerance for JSON written elsewhere. They also cover how unreadable values are set aside,
 * stores from several threads at once, and writing JPEG files and finding them by file name.
 */
#include "Documents.h"
#include "ImageUpscalerService.h"
#include "TestBed.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QTest>

namespace {

// UserDefaults key that holds the history. Unreadable values are moved to keys built on it,
// imagePairs.unreadable.N.
const QString key = QStringLiteral("imagePairs");

// Letter "A" gives the ID "AAAAAAAA-1111-4222-8333-444444444444" with the paths
// /docs/<id>_original.jpg and /docs/<id>_upscaled.png. A number such as "3" gives an ID starting
// "3AAAAAAA" instead.
ImagePairModel record(const QString &letter, double seconds)
{
    const QString id = QStringLiteral("%1AAAAAAA-1111-4222-8333-444444444444").arg(letter);
    return {id, QStringLiteral("/docs/") + id + QStringLiteral("_original.jpg"),
            QStringLiteral("/docs/") + id + QStringLiteral("_upscaled.png"), Timestamp{seconds}};
}

} // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT

    struct Bed : StorageBed {
        // Built on the bed's own defaults, so tests can read and alter the stored bytes behind the
        // service.
        ImageUpscalerService service{defaults};
    };
    // Emplaced in init and reset in cleanup, so each test works with its own Bed.
    std::optional<Bed> m_bed;

private slots:
    void init() { m_bed.emplace(); }
    void cleanup() { m_bed.reset(); }

    void nothingStoredLoadsEmpty() { QVERIFY(m_bed->service.loadImagePairs().isEmpty()); }

    void storedBytesAreTheCompactJsonArrayOldestFirst()
    {
        const ImagePairModel a = record(QStringLiteral("A"), 692300000.25);
        const ImagePairModel b = record(QStringLiteral("B"), 692300100.5);
        ConsoleCapture console;
        m_bed->service.storeImagePair(a);
        m_bed->service.storeImagePair(b);

        // A compact array, oldest first. Members are in alphabetical order, slashes are escaped as
        // \/ and timestamps are plain numbers that keep their fraction.
        const QByteArray expected =
            "[{\"id\":\"AAAAAAAA-1111-4222-8333-444444444444\","
            "\"originalImagePath\":\"\\/docs\\/AAAAAAAA-1111-4222-8333-444444444444_original.jpg\","
            "\"timestamp\":692300000.25,"
            "\"upscaledImagePath\":\"\\/docs\\/"
            "AAAAAAAA-1111-4222-8333-444444444444_upscaled.png\"},"
            "{\"id\":\"BAAAAAAA-1111-4222-8333-444444444444\","
            "\"originalImagePath\":\"\\/docs\\/BAAAAAAA-1111-4222-8333-444444444444_original.jpg\","
            "\"timestamp\":692300100.5,"
            "\"upscaledImagePath\":\"\\/docs\\/"
            "BAAAAAAA-1111-4222-8333-444444444444_upscaled.png\"}]";
        QCOMPARE(m_bed->defaults.data(key), std::optional<QByteArray>(expected));
        // One line per store.
        QCOMPARE(console.lines(), QStringList(2, QStringLiteral("stored: ImagePairMetadata")));
    }

    // Timestamps chosen to test exact round-tripping: fractions down to microseconds, a negative
    // value and a large one.
    void loadsNewestFirstAcrossARestart_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("whole seconds") << 692300000.0;
        QTest::newRow("microseconds") << 692300000.123456;
        QTest::newRow("before the reference date") << -86400.75;
        QTest::newRow("far future") << 4102444800.000001;
    }

    void loadsNewestFirstAcrossARestart()
    {
        QFETCH(double, seconds);
        const QList<ImagePairModel> stored = {record(QStringLiteral("A"), seconds),
                                              record(QStringLiteral("B"), seconds + 1),
                                              record(QStringLiteral("C"), seconds + 2)};
        for (const ImagePairModel &pair : stored)
            m_bed->service.storeImagePair(pair);

        // Reads the same file through a new UserDefaults and a new service, as after a restart.
        // The loaded list must equal the stored one reversed, value for value.
        UserDefaults reopened(m_bed->defaults.filePath());
        const QList<ImagePairModel> loaded = ImageUpscalerService(reopened).loadImagePairs();
        QCOMPARE(loaded, (QList<ImagePairModel>{stored[2], stored[1], stored[0]}));
    }

    void readsHistoryWrittenElsewhere_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("count");
        // Loading must accept any member order, ignore unknown members, take an integer timestamp,
        // and accept whitespace and unescaped slashes.
        QTest::newRow("members in another order, unknown member, integer timestamp")
            << QByteArray("[{\"timestamp\":692300000,\"extra\":[1],\"upscaledImagePath\":\"\","
                          "\"id\":\"X\",\"originalImagePath\":\"/a/X_original.jpg\"}]")
            << 1;
        QTest::newRow("pretty-printed, unescaped slashes")
            << QByteArray("[\n  {\n    \"id\" : \"X\",\n    \"originalImagePath\" : \"/a\",\n"
                          "    \"upscaledImagePath\" : \"/b\",\n    \"timestamp\" : 1.5\n  }\n]")
            << 1;
        QTest::newRow("empty array") << QByteArray("[]") << 0;
    }

    void readsHistoryWrittenElsewhere()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, count);
        m_bed->defaults.setData(key, stored);
        QCOMPARE(m_bed->service.loadImagePairs().size(), count);
    }

    void unreadableHistoryLoadsEmptyAndIsKeptAsideOnStore_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("not JSON") << QVariant(QByteArray("{{{"));
        QTest::newRow("object, not array") << QVariant(QByteArray("{\"id\":\"X\"}"));
        // A single bad element makes the whole value unreadable: the first element, which is
        // valid, is not returned either.
        QTest::newRow("one element missing a member") << QVariant(
            QByteArray("[{\"id\":\"A\",\"originalImagePath\":\"\",\"upscaledImagePath\":\"\","
                       "\"timestamp\":1},{\"id\":\"B\",\"originalImagePath\":\"\","
                       "\"upscaledImagePath\":\"\"}]"));
        QTest::newRow("timestamp as text") << QVariant(
            QByteArray("[{\"id\":\"A\",\"originalImagePath\":\"\",\"upscaledImagePath\":\"\","
                       "\"timestamp\":\"2024-01-01\"}]"));
        QTest::newRow("id as number") << QVariant(
            QByteArray("[{\"id\":7,\"originalImagePath\":\"\",\"upscaledImagePath\":\"\","
                       "\"timestamp\":1}]"));
        // Stored as a string value rather than bytes, which also counts as unreadable.
        QTest::newRow("text instead of data") << QVariant(QStringLiteral("[]"));
    }

    void unreadableHistoryLoadsEmptyAndIsKeptAsideOnStore()
    {
        QFETCH(QVariant, stored);
        QVERIFY(m_bed->defaults.setValue(key, stored));
        QVERIFY(m_bed->service.loadImagePairs().isEmpty());
        QVERIFY(m_bed->defaults.contains(key)); // loading leaves it untouched

        const ImagePairModel d = record(QStringLiteral("D"), 5);
        ConsoleCapture console;
        m_bed->service.storeImagePair(d);
        // After the store the history holds only the new record; the unreadable value is not
        // merged into it.
        QCOMPARE(m_bed->service.loadImagePairs(), QList<ImagePairModel>{d});
        QCOMPARE(console.lines().last(), QStringLiteral("stored: ImagePairMetadata"));

        // Nothing is lost: the unreadable value is still there, and a second one is kept too.
        UserDefaults reopened(m_bed->defaults.filePath());
        QVariantMap all;
        reopened.update([&](QVariantMap &values) { all = values; });
        // The first unreadable value was moved to imagePairs.unreadable.1.
        QCOMPARE(all.value(QStringLiteral("imagePairs.unreadable.1")), stored);

        // A second broken value goes to the next number, and .1 is left untouched.
        m_bed->defaults.setData(key, "broken again");
        m_bed->service.storeImagePair(d);
        m_bed->defaults.update([&](QVariantMap &values) { all = values; });
        QCOMPARE(all.value(QStringLiteral("imagePairs.unreadable.1")), stored);
        QCOMPARE(all.value(QStringLiteral("imagePairs.unreadable.2")),
                 QVariant(QByteArray("broken again")));
    }

    // Four threads store 25 records each at the same time. Records from one thread share an ID and
    // differ only in timestamp. The expected total of 100 therefore shows that no write from
    // another thread is lost and that entries with equal IDs are not merged.
    void overlappingStoresKeepEveryRecord()
    {
        constexpr int threads = 4;
        constexpr int perThread = 25;
        QList<QFuture<void>> runs;
        for (int t = 0; t < threads; ++t) {
            runs.append(QtConcurrent::run([this, t] {
                for (int i = 0; i < perThread; ++i)
                    m_bed->service.storeImagePair(record(QString::number(t), t * 1000 + i));
            }));
        }
        for (QFuture<void> &run : runs)
            run.waitForFinished();
        QCOMPARE(m_bed->service.loadImagePairs().size(), threads * perThread);
    }

    void savesJpegBytesUnderAnyNameAndFindsThemByName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("original") << QStringLiteral("ABC_original.jpg");
        QTest::newRow("upscaled, JPEG despite .png") << QStringLiteral("ABC_upscaled.png");
    }

    // The file is written as JPEG whatever its extension, since FF D8 starts a JPEG. The returned
    // path is the absolute path in the documents directory.
    void savesJpegBytesUnderAnyNameAndFindsThemByName()
    {
        QFETCH(QString, fileName);
        ConsoleCapture console;
        const QString path = m_bed->service.saveImageToDocuments(makeTestImage(64, 48), fileName);
        QCOMPARE(path, QDir(Documents::directory()).absoluteFilePath(fileName));
        QCOMPARE(console.lines(), QStringList{QStringLiteral("Saved ") + fileName +
                                              QStringLiteral(" to documents directory")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("\xFF\xD8"));

        // A path recorded under an earlier installation's folder still leads to the file.
        const QString oldPath = QStringLiteral("/var/old-install/Documents/") + fileName;
        // A stored path is resolved by its file name within the current documents directory, so
        // the old folder does not matter.
        QCOMPARE(currentImageLocation(oldPath), path);
        QCOMPARE(QImage(currentImageLocation(oldPath)).size(), QSize(64, 48));
    }

    void emptyStoredPathLeadsNowhere() { QCOMPARE(currentImageLocation(QString()), QString()); }

    void imageThatCannotBeSavedGivesEmptyPath_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("blockTheName");
        QTest::addColumn<bool>("printsError");
        QTest::newRow("no image to encode") << QImage() << false << false;
        QTest::newRow("write fails") << makeTestImage(8, 8) << true << true;
    }

    // A null image fails without printing, while a failed write prints one line starting with
    // "Error saving image: ". Either way the returned path is empty.
    void imageThatCannotBeSavedGivesEmptyPath()
    {
        QFETCH(QImage, image);
        QFETCH(bool, blockTheName);
        QFETCH(bool, printsError);
        const QString name = QStringLiteral("X_upscaled.png");
        if (blockTheName) // a folder where the file should go makes the write fail, even as root
            QVERIFY(QDir(Documents::directory()).mkdir(name));

        ConsoleCapture console;
        QCOMPARE(m_bed->service.saveImageToDocuments(image, name), QString());
        QCOMPARE(console.lines().size(), printsError ? 1 : 0);
        if (printsError)
            QVERIFY(console.lines().first().startsWith(QLatin1String("Error saving image: ")));

        // The pair is stored all the same, with the empty path.
        ImagePairModel pair = record(QStringLiteral("X"), 1);
        pair.upscaledImagePath = QString();
        m_bed->service.storeImagePair(pair);
        QCOMPARE(m_bed->service.loadImagePairs(), QList<ImagePairModel>{pair});
    }
};

QTEST_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
