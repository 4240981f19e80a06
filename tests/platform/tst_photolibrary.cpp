/*
 * Tests the photo library against a store file in a temporary directory. Each test builds a fresh
 * UserDefaults over defaults.dat and a PhotoLibrary whose prompt callback counts prompts and keeps
 * the answer function, so the test itself can play the person who answers. The authorization tests
 * rebuild the store from its file to see which answers last and whether a second request prompts
 * again. The save tests wait on addImage's completion and then inspect the folder on disk. Results
 * are gathered under a mutex and polled with QTest's waiting macros.
 */
#include "PhotoLibrary.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

// Registering both enums as metatypes lets them serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(PhotoAuthorizationStatus)
Q_DECLARE_METATYPE(PhotoLibrary::AnswerScope)

namespace {

// Collects what the library hands back on its own threads.
template <typename T> class Received {
public:
    // The lock stops an append from another thread racing with a read in the test thread.
    void add(const T &value)
    {
        QMutexLocker locker(&m_mutex);
        m_values.append(value);
    }
    QList<T> values() const
    {
        // Returns a copy taken under the lock, so the caller can iterate it while more values
        // arrive.
        QMutexLocker locker(&m_mutex);
        return m_values;
    }

private:
    // Mutable so that the const values() can still lock it.
    mutable QMutex m_mutex;
    QList<T> m_values;
};

// One addImage completion: the success flag and the error, if any, exactly as passed.
struct SaveOutcome {
    bool success = false;
    std::optional<Error> error;
};

} // namespace

class TestPhotoLibrary : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt in init and again in the middle of a test to act as a restart; a unique_ptr so it
    // can be replaced by a store read back from the same file.
    std::unique_ptr<UserDefaults> m_defaults;
    // Tests compare this count to tell whether a request prompted again or was answered from the
    // store.
    int m_prompts = 0;
    // Answer function from the latest prompt; calling it plays the person's reply. init clears it
    // to nullptr.
    PhotoLibrary::PromptAnswer m_answer;

    QString defaultsPath() const { return m_dir.filePath(QStringLiteral("defaults.dat")); }
    QString folder() const { return m_dir.filePath(QStringLiteral("Pictures/Brisvale")); }

    // Each library gets the current *m_defaults, so a library made after m_defaults is replaced
    // works with the new store.
    std::unique_ptr<PhotoLibrary> makeLibrary(const QString &where)
    {
        return std::make_unique<PhotoLibrary>(*m_defaults, where,
                                              [this](PhotoLibrary::PromptAnswer answer) {
                                                  ++m_prompts;
                                                  m_answer = std::move(answer);
                                              });
    }

    // Turns one save into a blocking call: it starts addImage, lets the event loop run for up to
    // 20 s until a completion is recorded, and returns the first one. On a timeout it returns a
    // failure carrying a test error, so the caller's success check fails instead of the test
    // hanging.
    static SaveOutcome save(PhotoLibrary &library, const QImage &image)
    {
        Received<SaveOutcome> outcomes;
        library.addImage(image, [&](bool success, const std::optional<Error> &error) {
            outcomes.add({success, error});
        });
        if (!QTest::qWaitFor([&] { return !outcomes.values().isEmpty(); }, 20000))
            return {false, Error{QStringLiteral("test"), -1, QStringLiteral("no completion")}};
        return outcomes.values().first();
    }

private slots:
    void init()
    {
        // Empties the temporary directory so no folder, picture or store from an earlier test
        // remains; mkpath then recreates the root that removeRecursively deleted.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_defaults = std::make_unique<UserDefaults>(defaultsPath());
        m_prompts = 0;
        m_answer = nullptr;
    }

    // Drops the store after each test; init makes a new one over the emptied directory.
    void cleanup() { m_defaults.reset(); }

    // Only the row that is authorized with the remembered scope expects the answer to outlast a
    // restart. Each refusal, limited access, a prompt closed without a choice and each scripted
    // answer expects notDetermined and a second prompt.
    void remembersAGrantAndAsksAgainAfterARefusal_data()
    {
        // Who answers: a person, whose grant is kept, or a script, whose answer is not.
        constexpr auto person = PhotoLibrary::AnswerScope::remembered;
        constexpr auto script = PhotoLibrary::AnswerScope::waitingRequestsOnly;
        QTest::addColumn<PhotoAuthorizationStatus>("answer");
        QTest::addColumn<PhotoLibrary::AnswerScope>("scope");
        QTest::addColumn<bool>("remembered");

        QTest::newRow("authorized") << PhotoAuthorizationStatus::authorized << person << true;
        QTest::newRow("denied") << PhotoAuthorizationStatus::denied << person << false;
        QTest::newRow("restricted") << PhotoAuthorizationStatus::restricted << person << false;
        QTest::newRow("limited") << PhotoAuthorizationStatus::limited << person << false;
        QTest::newRow("closed without a choice")
            << PhotoAuthorizationStatus::notDetermined << person << false;
        QTest::newRow("authorized by a script")
            << PhotoAuthorizationStatus::authorized << script << false;
        QTest::newRow("denied by a script") << PhotoAuthorizationStatus::denied << script << false;
    }

    void remembersAGrantAndAsksAgainAfterARefusal()
    {
        QFETCH(PhotoAuthorizationStatus, answer);
        QFETCH(PhotoLibrary::AnswerScope, scope);
        QFETCH(bool, remembered);
        auto library = makeLibrary(folder());
        QCOMPARE(library->authorizationStatus(), PhotoAuthorizationStatus::notDetermined);
        Received<PhotoAuthorizationStatus> statuses;
        const auto handler = [&](PhotoAuthorizationStatus status) { statuses.add(status); };

        // The request must not complete on its own; the handler runs only once m_answer is called.
        library->requestAuthorization(handler);
        QCOMPARE(m_prompts, 1);
        QCOMPARE(statuses.values().size(), 0); // nothing before the user answers
        m_answer(answer, scope);
        // QTRY_COMPARE polls, since the handler may be called on another thread.
        QTRY_COMPARE(statuses.values(), QList<PhotoAuthorizationStatus>{answer});

        // After a restart, with the store read back from its file.
        library.reset();
        m_defaults = std::make_unique<UserDefaults>(defaultsPath());
        library = makeLibrary(folder());
        QCOMPARE(library->authorizationStatus(),
                 remembered ? answer : PhotoAuthorizationStatus::notDetermined);
        library->requestAuthorization(handler);
        // A remembered grant answers without a prompt, so the count stays at 1 and the handler
        // gets the stored answer a second time. Otherwise the request prompts again, and since
        // that prompt is never answered, no second status is checked.
        QCOMPARE(m_prompts, remembered ? 1 : 2);
        if (remembered)
            QTRY_COMPARE(statuses.values(), (QList<PhotoAuthorizationStatus>{answer, answer}));
    }

    // Each row writes a raw integer under the status key before any library exists: three refusal
    // statuses, and 7 in the row tagged "no status".
    void aRefusalRememberedByAnEarlierVersionAsksAgain_data()
    {
        QTest::addColumn<qint64>("stored");

        QTest::newRow("denied") << qint64(PhotoAuthorizationStatus::denied);
        QTest::newRow("restricted") << qint64(PhotoAuthorizationStatus::restricted);
        QTest::newRow("limited") << qint64(PhotoAuthorizationStatus::limited);
        QTest::newRow("no status") << qint64(7);
    }

    void aRefusalRememberedByAnEarlierVersionAsksAgain()
    {
        QFETCH(qint64, stored);
        // Writes straight to the store under the key the test expects PhotoLibrary to read,
        // without going through the library.
        m_defaults->setInteger(QStringLiteral("PhotoLibraryAuthorizationStatus"), stored);
        auto library = makeLibrary(folder());
        // None of these stored values counts as an answer, so the status is notDetermined and the
        // request prompts.
        QCOMPARE(library->authorizationStatus(), PhotoAuthorizationStatus::notDetermined);
        Received<PhotoAuthorizationStatus> statuses;
        library->requestAuthorization(
            [&](PhotoAuthorizationStatus status) { statuses.add(status); });
        QCOMPARE(m_prompts, 1);
        m_answer(PhotoAuthorizationStatus::authorized, PhotoLibrary::AnswerScope::remembered);
        QTRY_COMPARE(statuses.values(),
                     QList<PhotoAuthorizationStatus>{PhotoAuthorizationStatus::authorized});
        // The new grant replaces whatever value was stored before.
        QCOMPARE(library->authorizationStatus(), PhotoAuthorizationStatus::authorized);
    }

    // Both requests are made before the answer; they share one prompt, and the one answer reaches
    // both handlers, so two statuses arrive.
    void requestsWhileThePromptIsUpShareItsAnswer()
    {
        auto library = makeLibrary(folder());
        Received<PhotoAuthorizationStatus> statuses;
        const auto handler = [&](PhotoAuthorizationStatus status) { statuses.add(status); };
        library->requestAuthorization(handler);
        library->requestAuthorization(handler);
        QCOMPARE(m_prompts, 1);
        m_answer(PhotoAuthorizationStatus::authorized, PhotoLibrary::AnswerScope::remembered);
        QTRY_COMPARE(statuses.values().size(), 2);
        QCOMPARE(statuses.values().last(), PhotoAuthorizationStatus::authorized);
    }

    void anAnswerAfterTheLibraryIsGoneIsDropped()
    {
        auto library = makeLibrary(folder());
        bool called = false;
        library->requestAuthorization([&](PhotoAuthorizationStatus) { called = true; });
        // The library is destroyed while its prompt is still up; m_answer outlives it, and the 50
        // ms wait gives any late delivery a chance to show up.
        library.reset();
        m_answer(PhotoAuthorizationStatus::authorized, PhotoLibrary::AnswerScope::remembered);
        QTest::qWait(50);
        QVERIFY(!called);
    }

    // A file that is already in the folder shows that saves never overwrite. The three distinct
    // sizes let each written JPEG be matched back to its image.
    void everySaveIsANewFileAndNothingIsReplaced()
    {
        QVERIFY(QDir().mkpath(folder()));
        QFile earlier(QDir(folder()).filePath(QStringLiteral("earlier.jpg")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept as it is");
        earlier.close();
        auto library = makeLibrary(folder());

        const QList<QSize> sizes{{64, 48}, {48, 64}, {30, 30}};
        for (const QSize &size : sizes) {
            const SaveOutcome outcome = save(*library, makeTestImage(size.width(), size.height()));
            QVERIFY(outcome.success);
            QVERIFY(!outcome.error);
        }
        const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        // Three saves plus earlier.jpg make 4; QDir::Hidden also lists dot-files, so a hidden
        // leftover would raise the count.
        QCOMPARE(files.size(), 4); // no temporary file left behind either
        QList<QSize> found;
        for (const QString &name : files) {
            if (name == QStringLiteral("earlier.jpg"))
                continue;
            QVERIFY2(name.endsWith(QStringLiteral(".jpg")), qPrintable(name));
            // Each file is read back as JPEG and its size collected; 64x48 and 48x64 also catch a
            // swap of width and height.
            found << QImage(QDir(folder()).filePath(name), "jpeg").size();
        }
        for (const QSize &size : sizes)
            QVERIFY(found.contains(size));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("kept as it is"));
    }

    void aFailedWriteReportsAnError_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<int>("code");

        // The test expects code 1 when the folder cannot be created and code 2 for an empty image,
        // both under PhotoLibrary::errorDomain.
        QTest::newRow("folder cannot be made") << true << 1;
        QTest::newRow("no image") << false << 2;
    }

    void aFailedWriteReportsAnError()
    {
        QFETCH(bool, folderBlocked);
        QFETCH(int, code);
        // An ordinary file named blocker makes any folder path beneath it impossible to create.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto library = makeLibrary(folderBlocked ? blocker.fileName() + QStringLiteral("/Brisvale")
                                                 : folder());
        // Each row has one cause only: the blocked row saves a valid 20x20 image to the bad path,
        // and the other saves a null QImage to a good path.
        const SaveOutcome outcome =
            save(*library, folderBlocked ? makeTestImage(20, 20) : QImage());
        QVERIFY(!outcome.success);
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->domain, PhotoLibrary::errorDomain);
        QCOMPARE(outcome.error->code, code);
        QVERIFY(!outcome.error->localizedDescription.isEmpty());
    }
};

QTEST_MAIN(TestPhotoLibrary)
#include "tst_photolibrary.moc"
