/*
 * Tests UserDefaults, a typed key-value store kept in one file. A new instance on the same path
 * stands for a restart, so values are read back through it. Each typed reader answers only for its
 * own kind of value, and unsupported values are refused. An unreadable file is moved aside under a
 * store.dat.unreadable-* name with one console line, and updates from several threads must all be
 * kept. init removes the file, so each test starts with no store on disk.
 */
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QtConcurrent/QtConcurrentRun>
#include <QTest>

// Wraps each typed reader's result as an optional QVariant, so all seven readers fit one map and
// compare against the written QVariant.
template <typename T> std::optional<QVariant> asVariant(const std::optional<T> &value)
{
    return value ? std::optional<QVariant>(QVariant::fromValue(*value)) : std::nullopt;
}

class TestUserDefaults : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.filePath(QStringLiteral("store.dat")); }

private slots:
    void init() { QFile::remove(storePath()); }

    // readAs names the one reader that must return the value. The int and float rows check
    // widening to integer and real, and 2.0 checks that a whole real is not read as an integer.
    void typedReadsSurviveARestart_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("readAs");

        QTest::newRow("integer") << QVariant(qint64(3)) << "integer";
        QTest::newRow("int widened to integer") << QVariant(int(-7)) << "integer";
        QTest::newRow("text") << QVariant(QStringLiteral("pt-BR")) << "string";
        QTest::newRow("empty text") << QVariant(QString()) << "string";
        QTest::newRow("data") << QVariant(QByteArray("[{\"id\":1}]")) << "data";
        QTest::newRow("Boolean") << QVariant(true) << "boolean";
        QTest::newRow("dictionary")
            << QVariant(QVariantMap{{QStringLiteral("a"), qint64(1)},
                                    {QStringLiteral("b"), QStringLiteral("x")}})
            << "dictionary";
        QTest::newRow("list") << QVariant(QVariantList{true, QByteArray("z")}) << "array";
        QTest::newRow("real number") << QVariant(0.1) << "real";
        QTest::newRow("whole real number stays real") << QVariant(2.0) << "real";
        QTest::newRow("float widened to real") << QVariant(1.5f) << "real";
        // A JSON answer stored as received: reals and nulls at any depth come back as they went.
        QTest::newRow("JSON answer with reals and nulls")
            << QVariant(QVariantMap{
                   {QStringLiteral("version"), 1.25},
                   {QStringLiteral("missing"), QVariant::fromValue(nullptr)},
                   {QStringLiteral("languages"),
                    QVariantList{
                        QVariantMap{{QStringLiteral("code"), QStringLiteral("en")},
                                    {QStringLiteral("name"), QVariant::fromValue(nullptr)}},
                        QVariant::fromValue(nullptr), -0.5e-7}}})
            << "dictionary";
    }

    void typedReadsSurviveARestart()
    {
        QFETCH(QVariant, written);
        QFETCH(QString, readAs);
        {
            // The inner scope destroys this store before reopening, so the reopened store reads
            // the same file anew.
            UserDefaults store(storePath());
            QVERIFY(store.setValue(QStringLiteral("key"), written));
        }
        const UserDefaults reopened(storePath());
        const auto key = QStringLiteral("key");
        // The matching reader gives the value back; every other reader answers "absent".
        const QMap<QString, std::optional<QVariant>> reads = {
            {QStringLiteral("integer"), asVariant(reopened.integer(key))},
            {QStringLiteral("real"), asVariant(reopened.real(key))},
            {QStringLiteral("string"), asVariant(reopened.string(key))},
            {QStringLiteral("data"), asVariant(reopened.data(key))},
            {QStringLiteral("boolean"), asVariant(reopened.boolean(key))},
            {QStringLiteral("dictionary"), asVariant(reopened.dictionary(key))},
            {QStringLiteral("array"), asVariant(reopened.array(key))},
        };
        for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
            if (it.key() == readAs) {
                QVERIFY2(it.value().has_value(), qPrintable(it.key()));
                QCOMPARE(*it.value(), written);
                // Only an integer read must be LongLong; any other kind must come back with a
                // different type.
                QCOMPARE(it.value()->typeId() == QMetaType::LongLong,
                         readAs == QLatin1String("integer"));
            } else {
                QVERIFY2(!it.value().has_value(), qPrintable(it.key()));
            }
        }
    }

    void absentKeyAndRemovedKeyReadAsAbsent()
    {
        UserDefaults store(storePath());
        // An absent key gives an empty optional, not zero.
        QVERIFY(!store.integer(QStringLiteral("loadcount")).has_value());
        store.setInteger(QStringLiteral("loadcount"), 2);
        store.remove(QStringLiteral("loadcount"));
        // Reading through a new instance shows that the removal reached the file.
        QVERIFY(!UserDefaults(storePath()).contains(QStringLiteral("loadcount")));
    }

    void unsupportedValueIsRefused()
    {
        UserDefaults store(storePath());
        QVERIFY(!store.setValue(QStringLiteral("when"), QVariant(QDateTime::currentDateTime())));
        // A list is refused when one element is unsupported, and a refused key is not stored.
        QVERIFY(!store.setValue(QStringLiteral("list"), QVariantList{QVariant(QPointF(1, 2))}));
        QVERIFY(!store.contains(QStringLiteral("when")));
    }

    void unreadableFileIsKeptAsideAndStoreStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // The explicit length keeps the two control bytes at the end as part of the contents.
        QTest::newRow("garbage") << QByteArray("not a store at all \x01\x02", 21);
        QTest::newRow("empty file") << QByteArray();
        // Empty here; the test makes this row's contents from a real store file with its last
        // three bytes cut off.
        QTest::newRow("truncated store") << QByteArray();
    }

    void unreadableFileIsKeptAsideAndStoreStartsEmpty()
    {
        QFETCH(QByteArray, contents);
        if (QByteArray(QTest::currentDataTag()) == "truncated store") {
            {
                UserDefaults store(storePath());
                store.setString(QStringLiteral("onboardPrefs"), QStringLiteral("%7B%7D"));
            }
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            contents = file.readAll().chopped(3);
        }
        {
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(contents);
        }

        ConsoleCapture console;
        UserDefaults store(storePath());
        QVERIFY(!store.contains(QStringLiteral("onboardPrefs")));
        // Exactly one console line reports the unreadable file.
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().contains(QLatin1String("unreadable")));

        const QStringList aside =
            QDir(m_dir.path()).entryList({QStringLiteral("store.dat.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(m_dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), contents);
        QVERIFY(kept.remove());

        // The fresh store is usable and saves over the old name.
        store.setInteger(QStringLiteral("loadcount"), 1);
        QCOMPARE(UserDefaults(storePath()).integer(QStringLiteral("loadcount")), 1);
    }

    void concurrentUpdatesFromBackgroundThreadsLoseNothing()
    {
        UserDefaults store(storePath());
        const auto counter = QStringLiteral("counter");
        // 4 threads times 50 increments gives an expected 200; any lost read-modify-write leaves
        // the count lower.
        constexpr int threads = 4;
        constexpr int incrementsPerThread = 50;
        QList<QFuture<void>> runs;
        for (int t = 0; t < threads; ++t) {
            runs.append(QtConcurrent::run([&store, &counter] {
                for (int i = 0; i < incrementsPerThread; ++i) {
                    // The read and the write happen in one update callback on the map, so each
                    // increment is one step; a missing or non-integer value counts as 0.
                    store.update([&](QVariantMap &values) {
                        values.insert(counter,
                                      UserDefaults::toInteger(values.value(counter)).value_or(0) +
                                          1);
                    });
                    (void)store.integer(counter);
                }
            }));
        }
        for (QFuture<void> &run : runs)
            run.waitForFinished();
        // Read through a new instance, so the full count must also be in the file.
        QCOMPARE(UserDefaults(storePath()).integer(counter), threads * incrementsPerThread);
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
