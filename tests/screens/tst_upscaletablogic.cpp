/*
 * Tests UpscaleTabState and the picture provider without a window. Each test gets a Bed whose
 * AppData is bound to the tab state. The tests check which controls are shown or enabled for each
 * state, what each tap records as haptics, console lines and fetching, and how presentations tied
 * to optional values clear them on close. They also cover how every picked photo gets its own
 * image address, and how served pictures are scaled down to cover their item.
 */
#include "Bundle.h"
#include "Haptics.h"
#include "ScreenPictures.h"
#include "TestBed.h"
#include "UpscaleTabState.h"
#include "UserDefaults.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Names the tab's tappable controls so a single data-driven test can choose which action to
// perform.
enum class Tap { upscale, select, parametersRow, clearControl };

// Strips the leading "/" from the address path to get the provider's id and asks for the given
// size; the original-size output is not used.
QImage requested(const QUrl &address, QSize size)
{
    ScreenPictureProvider provider;
    QSize original;
    const QImage image = provider.requestImage(address.path().mid(1), &original, size);
    return image;
}

} // namespace

// Registers Tap so it can be used as a QTest data column type.
Q_DECLARE_METATYPE(Tap)

// What the upscale tab decides and how its pictures reach the screen, without a window.
class TestUpscaleTabLogic : public QObject {
    Q_OBJECT

    // Nothing listens at AppData's service: an upscale starts and fails, which is all these tests
    // need.
    struct Bed : AppDataBed {
        UpscaleTabState actions;
        // The tab state is bound to its own AppData as soon as the bed is built, so every test
        // starts with them connected.
        Bed() { actions.setViewModel(&appData); }
    };
    std::optional<Bed> m_bed;

private slots:
    void init() { m_bed.emplace(); }

    void cleanup()
    {
        // Lets the failed upscale finish before its AppData goes.
        QTRY_VERIFY(!m_bed->appData.isFetchingImage());
        m_bed.reset();
    }

    void controlsFollowTheState_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("fetching");
        QTest::addColumn<bool>("pickerUp");
        QTest::addColumn<bool>("clearControl");
        QTest::addColumn<bool>("upscaleEnabled");
        QTest::addColumn<bool>("selectEnabled");

        // Columns after the first three are the expected clear control, upscale enabled and select
        // enabled. A running upscale hides the clear control and disables upscale, and an open
        // picker disables the select area.
        QTest::newRow("nothing picked") << false << false << false << false << true << true;
        QTest::newRow("photo picked") << true << false << false << true << true << true;
        QTest::newRow("upscale running") << true << true << false << false << false << true;
        QTest::newRow("picker up") << false << false << true << false << true << false;
    }

    void controlsFollowTheState()
    {
        QFETCH(bool, picked);
        QFETCH(bool, fetching);
        QFETCH(bool, pickerUp);
        QFETCH(bool, clearControl);
        QFETCH(bool, upscaleEnabled);
        QFETCH(bool, selectEnabled);
        QSignalSpy changes(&m_bed->actions, &UpscaleTabState::controlsChanged);
        if (picked)
            m_bed->appData.setSelectedImage(makeTestImage(40, 30));
        if (fetching)
            m_bed->actions.upscaleButtonTapped();
        m_bed->actions.setIsImagePickerPresented(pickerUp);
        QCOMPARE(m_bed->appData.isFetchingImage(), fetching);
        QCOMPARE(m_bed->actions.showsClearControl(), clearControl);
        QCOMPARE(m_bed->actions.isUpscaleButtonEnabled(), upscaleEnabled);
        QCOMPARE(m_bed->actions.isSelectButtonEnabled(), selectEnabled);
        // Writing false to the picker flag of a fresh state emits nothing, so only the all-false
        // row gives no controlsChanged.
        QCOMPARE(changes.isEmpty(), !picked && !fetching && !pickerUp);
    }

    void taps_data()
    {
        QTest::addColumn<Tap>("tap");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QStringList>("haptics");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("fetching");
        QTest::addColumn<bool>("stillPicked");

        const QStringList selection{QStringLiteral("selectionChanged")};
        // Columns after the tap are: photo picked first, expected haptics, leading console lines,
        // fetching afterwards and photo still picked.
        QTest::newRow("upscale with a photo")
            << Tap::upscale << true << QStringList{QStringLiteral("impactOccurred(soft)")}
            << QStringList{QStringLiteral("upscale button tapped")} << true << true;
        QTest::newRow("upscale without a photo")
            << Tap::upscale << false << QStringList{QStringLiteral("notificationOccurred(error)")}
            << QStringList() << false << false;
        QTest::newRow("select area")
            << Tap::select << false << selection << QStringList() << false << false;
        QTest::newRow("parameters row")
            << Tap::parametersRow << true << selection << QStringList() << false << true;
        QTest::newRow("clear control")
            << Tap::clearControl << true << QStringList() << QStringList() << false << false;
    }

    void taps()
    {
        QFETCH(Tap, tap);
        QFETCH(bool, picked);
        QFETCH(QStringList, haptics);
        QFETCH(QStringList, lines);
        QFETCH(bool, fetching);
        QFETCH(bool, stillPicked);
        if (picked)
            m_bed->appData.setSelectedImage(makeTestImage(40, 30));
        HapticsRecorder recorder;
        ConsoleCapture console;
        switch (tap) {
        case Tap::upscale:
            m_bed->actions.upscaleButtonTapped();
            break;
        case Tap::select:
            m_bed->actions.selectButtonTapped();
            // The select area is tapped twice, once to open and once to close, and each tap gives
            // a selectionChanged haptic.
            QVERIFY(m_bed->actions.isImagePickerPresented());
            m_bed->actions.selectButtonTapped();
            QVERIFY(!m_bed->actions.isImagePickerPresented());
            // Doubles the expected list to match the two taps, for example {selectionChanged}
            // becomes {selectionChanged, selectionChanged}.
            haptics << haptics;
            break;
        case Tap::parametersRow:
            m_bed->actions.parametersRowTapped();
            QVERIFY(m_bed->actions.isChangeParametersViewPresented());
            m_bed->actions.parametersRowTapped();
            QVERIFY(!m_bed->actions.isChangeParametersViewPresented());
            haptics << haptics;
            break;
        case Tap::clearControl:
            m_bed->actions.clearControlTapped();
            break;
        }
        // The upscale runs on: the tap returned before its first wait was over.
        QCOMPARE(m_bed->appData.isFetchingImage(), fetching);
        QCOMPARE(recorder.calls(), haptics);
        // Only the leading lines are compared, so anything the failing upscale logs later does not
        // matter.
        QCOMPARE(console.lines().mid(0, lines.size()), lines);
        QCOMPARE(m_bed->appData.hasSelectedImage(), stillPicked);
    }

    void presentationsOfOptionalValuesClearThemWhenTheyClose_data()
    {
        QTest::addColumn<bool>("result");

        QTest::newRow("result cover") << true;
        QTest::newRow("error alert") << false;
    }

    // The two presentations are flags derived from optional values in AppData: writing true cannot
    // open them on its own, and writing false closes them by clearing the value.
    void presentationsOfOptionalValuesClearThemWhenTheyClose()
    {
        QFETCH(bool, result);
        const auto presented = [&] {
            return result ? m_bed->actions.isResultPresented()
                          : m_bed->actions.isErrorAlertPresented();
        };
        const auto write = [&](bool value) {
            result ? m_bed->actions.setIsResultPresented(value)
                   : m_bed->actions.setIsErrorAlertPresented(value);
        };
        QVERIFY(!presented());
        write(true);
        // Writing true while there is no value leaves the presentation closed.
        QVERIFY(!presented());
        if (result)
            m_bed->appData.setResultImagePair(ImagePairModel{
                QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), Timestamp{1}});
        else
            m_bed->appData.setAlertMessage(QStringLiteral("Server Busy"));
        QVERIFY(presented());
        QCOMPARE(m_bed->actions.errorMessage(), result ? QString() : QStringLiteral("Server Busy"));
        // A second true write while the value is set changes nothing.
        write(true);
        QVERIFY(presented());
        write(false);
        QVERIFY(!presented());
        // Closing either presentation clears both the result pair and the alert message, which
        // also empties errorMessage.
        QVERIFY(!m_bed->appData.resultImagePair() && !m_bed->appData.alertMessage());
        QCOMPARE(m_bed->actions.errorMessage(), QString());
    }

    void theResultScreenTakesThePickedPhotoAway()
    {
        m_bed->appData.setSelectedImage(makeTestImage(40, 30));
        m_bed->actions.resultScreenAppeared();
        QVERIFY(!m_bed->appData.hasSelectedImage());
    }

    // A new photo replaces the address, and the old address then serves a null image. Three
    // signals are expected: first pick, second pick and clear.
    void eachPickedPhotoGetsItsOwnAddressUntilItGoes()
    {
        QSignalSpy changes(&m_bed->actions, &UpscaleTabState::selectedImageSourceChanged);
        QVERIFY(m_bed->actions.selectedImageSource().isEmpty());
        m_bed->appData.setSelectedImage(makeTestImage(40, 30));
        const QUrl first = m_bed->actions.selectedImageSource();
        QCOMPARE(requested(first, {}).size(), QSize(40, 30));
        m_bed->appData.setSelectedImage(makeTestImage(60, 30));
        const QUrl second = m_bed->actions.selectedImageSource();
        QVERIFY(second != first);
        QVERIFY(requested(first, {}).isNull());
        QCOMPARE(requested(second, {}).size(), QSize(60, 30));
        m_bed->appData.clearSelectedImage();
        QVERIFY(m_bed->actions.selectedImageSource().isEmpty());
        QVERIFY(requested(second, {}).isNull());
        QCOMPARE(changes.size(), 3);
    }

    void picturesAreScaledDownToCoverTheirItem_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("item");
        QTest::addColumn<QSize>("served");

        // Served size keeps the aspect ratio and takes the larger of the two scale factors,
        // rounded up. For 2560x1920 into 326x451, 451/1920 wins, and 2560*451/1920 = 601.33
        // becomes 602, so the picture still covers the item.
        QTest::newRow("enlarged result in the comparison area")
            << QSize(2560, 1920) << QSize(326, 451) << QSize(602, 451);
        QTest::newRow("portrait picture, landscape item")
            << QSize(700, 1400) << QSize(300, 100) << QSize(300, 600);
        QTest::newRow("square picture") << QSize(1000, 1000) << QSize(400, 300) << QSize(400, 400);
        // Pictures are never enlarged, and an invalid item size leaves the picture at its own
        // size.
        QTest::newRow("smaller than the item")
            << QSize(300, 400) << QSize(600, 800) << QSize(300, 400);
        QTest::newRow("item without a size") << QSize(1200, 1600) << QSize() << QSize(1200, 1600);
    }

    void picturesAreScaledDownToCoverTheirItem()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, item);
        QFETCH(QSize, served);
        PublishedPicture published;
        published.show(QImage(picture, QImage::Format_RGB32));
        QCOMPARE(requested(published.address(), item).size(), served);
    }
};

QTEST_MAIN(TestUpscaleTabLogic)
#include "tst_upscaletablogic.moc"
