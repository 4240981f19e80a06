/*
 * Drives the upscale tab's real QML scene in a window against a local UpscaleServer. The server's
 * address goes into the environment once, before any scene is loaded, and init then builds a new
 * ScreenFixture for each test. The photo picker is steered through an environment variable: it
 * holds either the path of a generated JPEG or is empty for a cancel. Server misbehaviours such as
 * delays and empty bodies make the loading cover and the error alert appear. AppData is a
 * process-wide singleton, so cleanup destroys the screen first and then clears the picked image,
 * the alert and the result, giving the next test a clean start.
 */
#include "AppDataSingleton.h"
#include "Haptics.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "UpscaleServer.h"
#include "UpscaleTabState.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

namespace {

const QString scene = QStringLiteral("UpscaleTabScene");

using Mode = Misbehaviour::Mode;

// The tab hosts more than one alert; only the one on show can be tapped.
QQuickItem *visibleItem(QQuickItem *root, const char *name)
{
    if (root->objectName() == QLatin1String(name) && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = visibleItem(child, name))
            return found;
    return nullptr;
}

} // namespace

class TestUpscaleTab : public QObject {
    Q_OBJECT

    // AppData lives as long as the process, as in the app, and talks to this service.
    TemporaryDataHome m_home;
    UpscaleServer m_server;
    QTemporaryDir m_photos;
    QString m_photo;
    std::unique_ptr<ScreenFixture> m_screen;

    // Every call reaches the same AppData that the scene uses, which is why cleanup can reset its
    // state through it.
    AppData &appData() { return *AppDataSingleton::create(nullptr, nullptr); }
    QQuickItem *find(const char *name) const { return m_screen->find(QString::fromLatin1(name)); }
    // Reads the "isShown" property of a named presentation object in the scene rather than the
    // visibility of an item.
    bool isShown(const char *presentation) const
    {
        return m_screen->findObject(QString::fromLatin1(presentation))
            ->property("isShown")
            .toBool();
    }
    QString buttonTitle() const { return find("labelTitle")->property("text").toString(); }

    // Pointing the variable at the test photo makes the picker answer with it. The QTRY checks
    // wait because the selection and the preview arrive after the tap returns.
    void pickPhoto()
    {
        qputenv("BRISVALE_PICK_FILE", m_photo.toLocal8Bit());
        m_screen->tap(find("selectButton"));
        QTRY_VERIFY(appData().hasSelectedImage());
        QTRY_VERIFY(find("preview")->isVisible());
    }

    // The photo-less look of the tab: the picker area is on show, the frosted upscale button is
    // visible, and the title prompts for an upload.
    void checkSelectState()
    {
        QVERIFY(find("selectButton")->isVisible());
        QVERIFY(!find("preview")->isVisible());
        QVERIFY(find("upscaleButtonFrosted")->isVisible());
        QVERIFY(!find("upscaleButtonGradient")->isVisible());
        QCOMPARE(buttonTitle(), QStringLiteral("Upload an image to upscale"));
    }

private slots:
    void initTestCase()
    {
        // A port of 0 means listen failed, and every upscale test would then fail.
        QVERIFY(m_server.listen() != 0);
        qputenv("BRISVALE_UPSCALE_HOST", m_server.baseAddress().toUtf8());
        m_photo = m_photos.filePath(QStringLiteral("photo.jpg"));
        // A 1600x1200 JPEG is written once and reused by every test that picks a photo.
        QVERIFY(makeTestImage(1600, 1200).save(m_photo, "JPEG"));
    }

    void init()
    {
        // Clears any misbehaviour left by an earlier test, so the server answers normally unless a
        // test says otherwise.
        m_server.setMisbehaviour({});
        m_screen = std::make_unique<ScreenFixture>(scene);
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
    }

    void cleanup()
    {
        // The screen goes before the singleton's state is cleared, so the scene is no longer
        // watching when those values change.
        m_screen.reset();
        appData().clearSelectedImage();
        appData().setAlertMessage(std::nullopt);
        appData().setResultImagePair(std::nullopt);
    }

    void withoutAPhotoTheAreaOffersThePicker()
    {
        checkSelectState();
        QVERIFY(!find("clearControl")->isVisible());
        QVERIFY(find("upscaleButton")->isEnabled());
    }

    // The haptic recorder starts before the pick, so the selection haptic is counted.
    void aPickedPhotoFillsThePreviewInset20WithTheClearControlInItsCorner()
    {
        HapticsRecorder haptics;
        pickPhoto();
        QCOMPARE(haptics.calls(), QStringList{QStringLiteral("selectionChanged")});
        QVERIFY(!find("selectButton")->isVisible());
        const QQuickItem *preview = find("preview");
        const QQuickItem *picked = find("pickedImage");
        QCOMPARE(picked->position(), QPointF(20, 20));
        // With a 400x300 preview, the picked image is 360x260 and sits 20 in from every edge.
        QCOMPARE(picked->size(), preview->size() - QSizeF(40, 40));
        const QQuickItem *clear = find("clearControl");
        QVERIFY(clear->isVisible());
        // For a 400-wide preview this puts the control at x 340, so its right edge at 368 is 12
        // inside the picked image's right edge at 380.
        QCOMPARE(clear->position(), QPointF(preview->width() - 60, 28));
        QCOMPARE(clear->size(), QSizeF(28, 28));
        QVERIFY(find("upscaleButtonGradient")->isVisible());
        QVERIFY(!find("upscaleButtonFrosted")->isVisible());
        QCOMPARE(buttonTitle(), QStringLiteral("Upscale an image"));
        // The picker's flag went down with its answer, so the area can be tapped again.
        QVERIFY(find("selectButton")->isEnabled());
    }

    void theClearControlRemovesThePhotoWithoutAHaptic()
    {
        // Picking happens before the recorder exists, so any haptic it records can only come from
        // the clear tap.
        pickPhoto();
        HapticsRecorder haptics;
        m_screen->tap(find("clearControl"));
        QVERIFY(!appData().hasSelectedImage());
        QCOMPARE(haptics.calls(), QStringList());
        checkSelectState();
    }

    void aCancelledPickerLetsTheAreaBeTappedAgain()
    {
        // An empty path makes the picker come back with nothing, as a cancel would.
        qputenv("BRISVALE_PICK_FILE", "");
        m_screen->tap(find("selectButton"));
        auto *tabActions =
            qobject_cast<UpscaleTabState *>(m_screen->findObject(QStringLiteral("tabActions")));
        QVERIFY(tabActions != nullptr);
        // The picker flag drops asynchronously, so this waits for it before the select button is
        // checked for taps again.
        QTRY_VERIFY(!tabActions->isImagePickerPresented());
        QVERIFY(find("selectButton")->isEnabled());
        QVERIFY(!appData().hasSelectedImage());
        checkSelectState();
    }

    void upscalingWithoutAPhotoGivesOnlyTheErrorHaptic()
    {
        HapticsRecorder haptics;
        ConsoleCapture console;
        const int uploads = m_server.uploadCount();
        m_screen->tap(find("upscaleButton"));
        // The pause leaves room for a network upload to start, if any were going to, before the
        // upload count is compared.
        QTest::qWait(200);
        QCOMPARE(haptics.calls(), QStringList{QStringLiteral("notificationOccurred(error)")});
        QCOMPARE(console.lines(), QStringList());
        QVERIFY(!appData().isFetchingImage());
        QCOMPARE(m_server.uploadCount(), uploads);
    }

    void anUpscaleCoversTheTabThenShowsTheResultAndForgetsThePhoto()
    {
        pickPhoto();
        // The 1.5 s delay holds the server's answer long enough for the loading cover and the
        // disabled controls to be inspected.
        m_server.setMisbehaviour({Mode::Delay, std::chrono::milliseconds(1500)});
        HapticsRecorder haptics;
        ConsoleCapture console;
        m_screen->tap(find("upscaleButton"));
        QCOMPARE(haptics.calls(), QStringList{QStringLiteral("impactOccurred(soft)")});
        QCOMPARE(console.lines().value(0), QStringLiteral("upscale button tapped"));
        // The tap returned while the upscale runs.
        QVERIFY(appData().isFetchingImage());
        QTRY_VERIFY(isShown("loadingCover"));
        QVERIFY(!find("clearControl")->isVisible());
        QVERIFY(!find("upscaleButton")->isEnabled());
        QVERIFY(find("activityIndicator")->isVisible());
        QVERIFY(!find("labelTitle")->isVisible());

        // The generous timeout covers the delayed answer plus the result cover's arrival.
        QTRY_VERIFY_WITH_TIMEOUT(isShown("resultCover"), 20000);
        QTRY_VERIFY(!isShown("loadingCover"));
        QVERIFY(appData().resultImagePair().has_value());
        QVERIFY(!appData().hasSelectedImage());
        QTRY_VERIFY(find("downloadButton") != nullptr);
        QTest::qWait(400);
        m_screen->tap(find("dismissButton"));
        // Dismissing clears the result pair at once, while the cover takes time to report that it
        // has closed.
        QVERIFY(!appData().resultImagePair().has_value());
        QTRY_VERIFY(!isShown("resultCover"));
        checkSelectState();
    }

    void aFailedUpscaleShowsOneErrorUntilOk()
    {
        pickPhoto();
        // An empty answer body is what this test expects to become the "Unknown Error" message.
        m_server.setMisbehaviour({Mode::EmptyBody, {}});
        m_screen->tap(find("upscaleButton"));
        QTRY_VERIFY_WITH_TIMEOUT(isShown("errorAlert"), 10000);
        QVERIFY(!isShown("loadingCover"));
        QCOMPARE(m_screen->findObject(QStringLiteral("errorAlert"))->property("message").toString(),
                 QStringLiteral("Unknown Error"));
        QTest::qWait(300);
        // More than one alert item carries this name, so only the visible one is tapped.
        m_screen->tap(visibleItem(m_screen->window().contentItem(), "alertButton0"));
        QVERIFY(!appData().alertMessage().has_value());
        QTRY_VERIFY(!isShown("errorAlert"));
        // The photo stays for another try.
        QVERIFY(appData().hasSelectedImage());
    }

    void theParametersRowTogglesTheScalePickerWithASelectionHaptic()
    {
        // Two rounds show the sheet opens again after a dismissal; each round gets a new recorder,
        // so only that round's haptic is expected.
        for (int round = 0; round < 2; ++round) {
            HapticsRecorder haptics;
            m_screen->tap(find("parametersButton"));
            QCOMPARE(haptics.calls(), QStringList{QStringLiteral("selectionChanged")});
            QTRY_VERIFY(isShown("changeParametersSheet"));
            QTRY_VERIFY(find("dismissButton") != nullptr);
            QTest::qWait(400);
            m_screen->tap(find("dismissButton"));
            QTRY_VERIFY(!isShown("changeParametersSheet"));
        }
    }
};

QTEST_MAIN(TestUpscaleTab)
#include "tst_upscaletab.moc"
