#include "AppData.h"
#include "Bundle.h"
#include "Documents.h"
#include "Haptics.h"
#include "PhotoLibrary.h"
#include "TestBed.h"
#include "UpscaledImageSaver.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

namespace {

const QString tapped = QStringLiteral("download tapped");
const QString notGranted = QStringLiteral("Photos access was not granted. Unable to save image.");
const QString saved = QStringLiteral("Image saved successfully to Photos");
const QString wentWrong = QStringLiteral("something went wrong");

ImagePairModel pairNamed(const QString &stem)
{
    return {stem, QStringLiteral("/old/Documents/") + stem + QStringLiteral("_original.jpg"),
            QStringLiteral("/old/Documents/") + stem + QStringLiteral("_upscaled.png"),
            Timestamp{1}};
}

} // namespace

Q_DECLARE_METATYPE(PhotoAuthorizationStatus)
Q_DECLARE_METATYPE(std::optional<ImagePairModel>)

class TestUpscaledImageSaver : public QObject {
    Q_OBJECT

    struct Bed : AppDataBed {
        std::unique_ptr<PhotoLibrary> library;
    };
    std::optional<Bed> m_bed;
    QString m_picturesFolder;
    int m_prompts = 0;
    // The person's answer to the question the library asked last.
    PhotoLibrary::AuthorizationHandler m_answer;

    void makeLibrary(const QString &folder)
    {
        m_bed->library = std::make_unique<PhotoLibrary>(
            m_bed->defaults, folder, [this](PhotoLibrary::PromptAnswer answer) {
                ++m_prompts;
                m_answer = [answer = std::move(answer)](PhotoAuthorizationStatus status) {
                    answer(status, PhotoLibrary::AnswerScope::remembered);
                };
            });
    }

    QStringList savedFiles() const
    {
        return QDir(m_picturesFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    }

    // Lets every queued step run: pool work first, then what it handed to the GUI thread.
    static void settle()
    {
        for (int round = 0; round < 5; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QTest::qWait(20);
        }
    }

private slots:
    void init()
    {
        m_bed.emplace();
        m_bed->appData.setSelectedImage(makeTestImage(64, 48));
        m_picturesFolder = m_bed->home.path() + QStringLiteral("/Pictures/Brisvale");
        makeLibrary(m_picturesFolder);
        m_prompts = 0;
        m_answer = nullptr;
        QVERIFY(makeTestImage(640, 480).save(Documents::filePath(QStringLiteral("E_upscaled.png")),
                                             "png"));
    }

    void cleanup()
    {
        settle();
        m_bed.reset();
    }

    void onlyFullAccessSaves_data()
    {
        QTest::addColumn<PhotoAuthorizationStatus>("status");
        QTest::addColumn<bool>("saves");

        QTest::newRow("authorized") << PhotoAuthorizationStatus::authorized << true;
        QTest::newRow("denied") << PhotoAuthorizationStatus::denied << false;
        QTest::newRow("restricted") << PhotoAuthorizationStatus::restricted << false;
        QTest::newRow("limited") << PhotoAuthorizationStatus::limited << false;
        QTest::newRow("not determined") << PhotoAuthorizationStatus::notDetermined << false;
    }

    void onlyFullAccessSaves()
    {
        QFETCH(PhotoAuthorizationStatus, status);
        QFETCH(bool, saves);
        UpscaledImageSaver saver(m_bed->appData, *m_bed->library);
        QSignalSpy dismissed(&saver, &UpscaledImageSaver::dismissRequested);
        HapticsRecorder haptics;
        ConsoleCapture capture;

        saver.saveUpscaledImageToPhotos(pairNamed(QStringLiteral("E")));
        // The screen closes while the question is still open.
        QTRY_COMPARE(dismissed.size(), 1);
        QCOMPARE(m_prompts, 1);
        QCOMPARE(capture.lines(), QStringList{tapped});

        m_answer(status);
        QTRY_COMPARE(capture.lines().size(), 2);
        settle();
        QCOMPARE(capture.lines(), (QStringList{tapped, saves ? saved : notGranted}));
        QCOMPARE(savedFiles().size(), saves ? 1 : 0);
        QCOMPARE(m_bed->appData.selectedImage().isNull(), saves);
        QCOMPARE(m_bed->appData.showImageSavedToPhotosAlert(), saves);
        QCOMPARE(haptics.calls(), saves
                                      ? QStringList{QStringLiteral("notificationOccurred(success)")}
                                      : QStringList());
        QCOMPARE(dismissed.size(), 1);
        if (saves) {
            const QImage stored(QDir(m_picturesFolder).filePath(savedFiles().first()));
            QCOMPARE(stored.size(), QSize(640, 480));
        }
    }

    void savingTheSamePairAgainMakesAnotherFile()
    {
        UpscaledImageSaver saver(m_bed->appData, *m_bed->library);
        saver.saveUpscaledImageToPhotos(pairNamed(QStringLiteral("E")));
        QTRY_VERIFY(m_answer != nullptr);
        m_answer(PhotoAuthorizationStatus::authorized);
        QTRY_VERIFY(m_bed->appData.showImageSavedToPhotosAlert());
        m_bed->appData.setShowImageSavedToPhotosAlert(false);

        ConsoleCapture capture;
        saver.saveUpscaledImageToPhotos(pairNamed(QStringLiteral("E")));
        QTRY_VERIFY(m_bed->appData.showImageSavedToPhotosAlert());
        QCOMPARE(m_prompts, 1); // the answer was remembered
        QCOMPARE(capture.lines(), (QStringList{tapped, saved}));
        QCOMPARE(savedFiles().size(), 2);
    }

    void anUnusableEnlargedFileLeavesTheScreenOpen_data()
    {
        QTest::addColumn<std::optional<ImagePairModel>>("pair");
        QTest::addColumn<QStringList>("console");

        const QString notFound = QStringLiteral("image not found for:  ");
        QTest::newRow("file missing")
            << std::optional(pairNamed(QStringLiteral("F")))
            << QStringList{tapped, notFound + QStringLiteral("F_upscaled.png"), wentWrong};
        QTest::newRow("file holds no image")
            << std::optional(pairNamed(QStringLiteral("G"))) << QStringList{tapped, wentWrong};
        QTest::newRow("no pair") << std::optional<ImagePairModel>()
                                 << QStringList{tapped, notFound, wentWrong};
    }

    void anUnusableEnlargedFileLeavesTheScreenOpen()
    {
        QFETCH(std::optional<ImagePairModel>, pair);
        QFETCH(QStringList, console);
        QFile junk(Documents::filePath(QStringLiteral("G_upscaled.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("<html>busy</html>");
        junk.close();
        UpscaledImageSaver saver(m_bed->appData, *m_bed->library);
        QSignalSpy dismissed(&saver, &UpscaledImageSaver::dismissRequested);
        ConsoleCapture capture;

        saver.saveUpscaledImageToPhotos(pair);
        QTRY_COMPARE(capture.lines().size(), console.size());
        settle();
        QCOMPARE(capture.lines(), console);
        QCOMPARE(dismissed.size(), 0);
        QCOMPARE(m_prompts, 0);
        QVERIFY(!m_bed->appData.selectedImage().isNull());
    }

    void aFailedWriteIsReportedAndStillClearsTheSelection()
    {
        // A folder that cannot be made: its parent is a file.
        QFile blocker(m_bed->home.path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        makeLibrary(blocker.fileName() + QStringLiteral("/Brisvale"));
        UpscaledImageSaver saver(m_bed->appData, *m_bed->library);
        HapticsRecorder haptics;
        ConsoleCapture capture;

        saver.saveUpscaledImageToPhotos(pairNamed(QStringLiteral("E")));
        QTRY_VERIFY(m_answer != nullptr);
        m_answer(PhotoAuthorizationStatus::authorized);
        QTRY_COMPARE(capture.lines().size(), 2);
        settle();
        QCOMPARE(capture.lines(),
                 (QStringList{tapped, QStringLiteral("Failed to save image to Photos")}));
        QVERIFY(m_bed->appData.selectedImage().isNull());
        QVERIFY(!m_bed->appData.showImageSavedToPhotosAlert());
        QCOMPARE(haptics.calls(), QStringList());
    }

    void aTapWhileTheFileIsReadIsIgnored()
    {
        UpscaledImageSaver saver(m_bed->appData, *m_bed->library);
        QSignalSpy dismissed(&saver, &UpscaledImageSaver::dismissRequested);
        saver.saveUpscaledImageToPhotos(pairNamed(QStringLiteral("E")));
        saver.saveUpscaledImageToPhotos(pairNamed(QStringLiteral("E")));
        QTRY_COMPARE(dismissed.size(), 1);
        settle();
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(m_prompts, 1);
    }
};

QTEST_MAIN(TestUpscaledImageSaver)
#include "tst_upscaledimagesaver.moc"
