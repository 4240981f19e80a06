/*
 * Tests screen logic that needs no window: the loading pattern's dot timing, turning and
 * placement; how ChangeParametersState maps a stored HD scale to its switch and picker and when it
 * writes back; the blur material table; the embedded SVG pictures; the continuous-corner outline;
 * TwoWayBinding; and the haptics recorder. init gives each test a fresh temporary data home, a
 * UserDefaults file inside it, and an AppData built on those. cleanup destroys them in reverse
 * order.
 */
#include "BlurMaterials.h"
#include "Bundle.h"
#include "ChangeParametersState.h"
#include "Haptics.h"
#include "HapticsSingleton.h"
#include "ImageCatalog.h"
#include "LoadingPattern.h"
#include "RoundedShape.h"
#include "TestSupport.h"
#include "TwoWayBinding.h"
#include "UserDefaults.h"

#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>

#include <cmath>
#include <memory>

// What the screens' pieces decide, without a window.
class TestScreenLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryDataHome> m_home;
    // Its file lives under m_home. AppData is given a reference to this object, so it must outlive
    // m_appData.
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<AppData> m_appData;

    // Dereferences the optional without a check, so pass only raw values the enum accepts, such as
    // "2", "4", "8" or "10".
    static ScaleTypes scale(const char *raw)
    {
        return *ScaleTypes::fromRawValue(QString::fromLatin1(raw));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryDataHome>();
        m_defaults =
            std::make_unique<UserDefaults>(m_home->path() + QStringLiteral("/defaults.dat"));
        m_appData =
            std::make_unique<AppData>(Bundle::main(), *m_defaults, unreachableUpscaleEndpoint());
    }

    void cleanup()
    {
        // Reverse of construction: AppData goes before the defaults it refers to, and the defaults
        // go before the directory that holds their file.
        m_appData.reset();
        m_defaults.reset();
        m_home.reset();
    }

    void dotOffsets_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("offset");

        // The table gives dot 0 a one-second cycle. It moves from -100 to -70 over 0.5 s and back
        // over the next 0.5 s. Each later dot starts 0.5 s after the one before, so dot 1 is half
        // way at 0.75 s and dot 19 waits 19 × 0.5 = 9.5 s.
        QTest::newRow("dot 0 at the start") << 0 << 0.0 << -100.0;
        QTest::newRow("dot 0 half way out") << 0 << 0.25 << -85.0;
        QTest::newRow("dot 0 all the way out") << 0 << 0.5 << -70.0;
        QTest::newRow("dot 0 half way back") << 0 << 0.75 << -85.0;
        QTest::newRow("dot 0 back in") << 0 << 1.0 << -100.0;
        QTest::newRow("dot 0 out again") << 0 << 1.5 << -70.0;
        // The phone's ease-in-out curve is slow at both ends.
        QTest::newRow("dot 0 a tenth into its move") << 0 << 0.05 << -99.41;
        QTest::newRow("dot 1 still waiting") << 1 << 0.5 << -100.0;
        QTest::newRow("dot 1 half way out") << 1 << 0.75 << -85.0;
        QTest::newRow("dot 19 waits 9.5 seconds") << 19 << 9.5 << -100.0;
        QTest::newRow("dot 19 out at 10 seconds") << 19 << 10.0 << -70.0;
    }

    void dotOffsets()
    {
        QFETCH(int, dot);
        QFETCH(double, seconds);
        QFETCH(double, offset);
        // Allows 0.01 of error and prints the actual offset on failure.
        QVERIFY2(std::abs(LoadingPattern::offset(dot, seconds) - offset) < 0.01,
                 qPrintable(QString::number(LoadingPattern::offset(dot, seconds))));
    }

    void patternTurns_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("degrees");

        // The rows imply 72 degrees per second: 1.25 s gives 90, and 5 s reaches 360, which wraps
        // back to 0.
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("a quarter turn") << 1.25 << 90.0;
        QTest::newRow("half a turn") << 2.5 << 180.0;
        QTest::newRow("a full turn starts again") << 5.0 << 0.0;
        QTest::newRow("second turn") << 6.25 << 90.0;
    }

    void patternTurns()
    {
        QFETCH(double, seconds);
        QFETCH(double, degrees);
        QCOMPARE(LoadingPattern::rotation(seconds), degrees);
    }

    void dotPlaces_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QPointF>("centre");

        // The rows imply dot i sits at i × 18 degrees clockwise from straight up, at a distance of
        // -offset. Dot 5 at 90 degrees with offset -100 lands at (100, 0), and dot 15 at 270
        // degrees with offset -40 lands at (-40, 0).
        QTest::newRow("dot 0 straight above") << 0 << -100.0 << QPointF(0, -100);
        QTest::newRow("dot 5 to the right, a quarter on") << 5 << -100.0 << QPointF(100, 0);
        QTest::newRow("dot 10 straight below") << 10 << -100.0 << QPointF(0, 100);
        QTest::newRow("dot 15 to the left") << 15 << -40.0 << QPointF(-40, 0);
        QTest::newRow("dot 1 at 18 degrees")
            << 1 << -100.0 << QPointF(100 * std::sin(M_PI / 10), -100 * std::cos(M_PI / 10));
    }

    void dotPlaces()
    {
        QFETCH(int, dot);
        QFETCH(double, offset);
        QFETCH(QPointF, centre);
        const QPointF place = LoadingPattern::dotCentre(dot, offset);
        // Each coordinate may differ by 1e-9, which covers rounding in sin and cos.
        QVERIFY2(std::abs(place.x() - centre.x()) < 1e-9 && std::abs(place.y() - centre.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(place.x()).arg(place.y())));
    }

    void innerRingStaysSixtyInside()
    {
        // The inner ring's offset is 60 more than the outer one: -100 becomes -40 and -70 becomes
        // -10.
        QCOMPARE(LoadingPattern::innerOffset(-100), -40.0);
        QCOMPARE(LoadingPattern::innerOffset(-70), -10.0);
    }

    void switchOnOpening_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<int>("selectedIndex");

        // Stored factors 2, 4, 8 and 10 map to picker indexes 0 to 3. Any factor but 2 turns the
        // switch on.
        QTest::newRow("x2 leaves it off") << QStringLiteral("2") << false << 0;
        QTest::newRow("x4 turns it on") << QStringLiteral("4") << true << 1;
        QTest::newRow("x8 turns it on") << QStringLiteral("8") << true << 2;
        QTest::newRow("x10 turns it on") << QStringLiteral("10") << true << 3;
    }

    void switchOnOpening()
    {
        QFETCH(QString, stored);
        QFETCH(bool, switchedOn);
        QFETCH(int, selectedIndex);
        m_appData->setHDScale(*ScaleTypes::fromRawValue(stored));
        ChangeParametersState state;
        state.setViewModel(m_appData.get());
        // Before hdCardAppeared, the state shows off and index 0 whatever is stored. The stored
        // factor is read only when the card appears.
        QCOMPARE(state.isHDImage(), false);
        QCOMPARE(state.selectedScaleIndex(), 0);
        state.hdCardAppeared();
        QCOMPARE(state.isHDImage(), switchedOn);
        QCOMPARE(state.selectedScaleIndex(), selectedIndex);
    }

    void onlyApplyStoresTheFactor()
    {
        ConsoleCapture console;
        ChangeParametersState state;
        state.setViewModel(m_appData.get());
        QSignalSpy published(m_appData.get(), &AppData::HDScaleChanged);
        state.setIsHDImage(true);
        state.setSelectedScaleIndex(3);
        // A fresh data home stores factor 2. Moving the switch and picker has neither written to
        // AppData nor emitted HDScaleChanged.
        QCOMPARE(m_appData->HDScale(), scale("2"));
        QCOMPARE(published.count(), 0);
        state.applySettings();
        QCOMPARE(m_appData->HDScale(), scale("10"));
        // applySettings is the only step that writes, and it emits exactly one change.
        QCOMPARE(published.count(), 1);
        // ConsoleCapture collects console output for its lifetime, and applying prints exactly
        // this one line.
        QCOMPARE(console.lines(), QStringList{QStringLiteral("applySettingsTapAction")});
    }

    void switchingOnAgainShowsTheStoredFactor()
    {
        m_appData->setHDScale(scale("8"));
        ChangeParametersState state;
        state.setViewModel(m_appData.get());
        state.setIsHDImage(true);
        // Turning the switch on shows the stored factor 8 as index 2.
        QCOMPARE(state.selectedScaleIndex(), 2);
        state.setSelectedScaleIndex(0);
        state.setIsHDImage(false);
        // Turning it off shows index 0 but leaves the stored 8 untouched, so turning it on again
        // brings back index 2.
        QCOMPARE(state.selectedScaleIndex(), 0);
        QCOMPARE(m_appData->HDScale(), scale("8"));
        state.setIsHDImage(true);
        QCOMPARE(state.selectedScaleIndex(), 2);
    }

    void pickerLabelsAndItsLook()
    {
        // The appearance comes from the shared proxy, not from the state, so it holds whatever the
        // picker's look has been set to.
        SegmentedControlAppearance &appearance = SegmentedControlAppearance::proxy();
        ChangeParametersState state;
        QCOMPARE(state.scaleLabels(), (QStringList{QStringLiteral("2x"), QStringLiteral("4x"),
                                                   QStringLiteral("8x"), QStringLiteral("10x")}));
        QCOMPARE(appearance.selectedSegmentTintColor(), QColor(0, 255, 255));
        QCOMPARE(appearance.selectedTitleColor(), QColor(Qt::black));
    }

    void blurMaterials_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("known");

        // Styles 6, 7 and 9 have materials, and style 8 gives an empty optional.
        QTest::newRow("ultra-thin") << 6 << true;
        QTest::newRow("thin") << 7 << true;
        QTest::newRow("thick") << 9 << true;
        QTest::newRow("regular, unused") << 8 << false;
    }

    void blurMaterials()
    {
        QFETCH(int, style);
        QFETCH(bool, known);
        const std::optional<BlurMaterial> material = blurMaterial(style);
        QCOMPARE(material.has_value(), known);
        if (known) {
            // Every known material blurs by some radius and washes with a colour that is at least
            // partly opaque.
            QVERIFY(material->radius > 0);
            QVERIFY(material->wash.alpha() > 0);
        }
    }

    void thickerMaterialsHideMore()
    {
        const BlurMaterial ultraThin = *blurMaterial(BlurMaterials::SystemUltraThinMaterial);
        const BlurMaterial thin = *blurMaterial(BlurMaterials::SystemThinMaterial);
        const BlurMaterial thick = *blurMaterial(BlurMaterials::SystemThickMaterial);
        // Both the blur radius and the wash opacity must grow strictly from ultra-thin to thin to
        // thick.
        QVERIFY(ultraThin.radius < thin.radius && thin.radius < thick.radius);
        QVERIFY(ultraThin.wash.alpha() < thin.wash.alpha());
        QVERIFY(thin.wash.alpha() < thick.wash.alpha());
    }

    void everyNamedPictureIsEmbedded_data()
    {
        QTest::addColumn<QString>("path");
        // One row per name from each catalogue. The prefix keeps a symbol and an asset of the same
        // name in separate rows.
        for (const QString &name : SFSymbols::names())
            QTest::newRow(qPrintable(QStringLiteral("symbol ") + name))
                << SFSymbols::resourcePath(name);
        for (const QString &name : AssetCatalog::names())
            QTest::newRow(qPrintable(QStringLiteral("asset ") + name))
                << AssetCatalog::resourcePath(name);
    }

    void everyNamedPictureIsEmbedded()
    {
        QFETCH(QString, path);
        // Each name must map to a resource path that QSvgRenderer loads as valid SVG with a
        // non-empty view box.
        QVERIFY(!path.isEmpty());
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QVERIFY(!renderer.viewBoxF().isEmpty());
    }

    void everySymbolTheScreensUse()
    {
        // Sorting makes the check independent of catalogue order. The list must hold exactly these
        // twelve names.
        QStringList names = SFSymbols::names();
        names.sort();
        QCOMPARE(names,
                 (QStringList{QStringLiteral("circle"), QStringLiteral("circle.circle.fill"),
                              QStringLiteral("doc.on.doc"), QStringLiteral("hexagon"),
                              QStringLiteral("lock.doc"), QStringLiteral("paperplane"),
                              QStringLiteral("pencil"), QStringLiteral("square.and.arrow.down"),
                              QStringLiteral("star"), QStringLiteral("trash"),
                              QStringLiteral("wand.and.stars"), QStringLiteral("xmark.square")}));
        // Names outside the catalogues get an empty path, not a fallback picture.
        QVERIFY(SFSymbols::resourcePath(QStringLiteral("trash.fill")).isEmpty());
        QVERIFY(AssetCatalog::resourcePath(QStringLiteral("bgimage")).isEmpty());
    }

    void continuousCorners_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("square");

        QTest::newRow("radius 0 is a plain rectangle") << QRectF(0, 0, 200, 55) << 0.0 << true;
        QTest::newRow("radius 16") << QRectF(0, 0, 200, 55) << 16.0 << false;
        QTest::newRow("radius too large for the height") << QRectF(0, 0, 200, 20) << 16.0 << false;
    }

    void continuousCorners()
    {
        QFETCH(QRectF, rect);
        QFETCH(qreal, radius);
        QFETCH(bool, square);
        const QPainterPath path = continuousRoundedRect(rect, radius);
        QCOMPARE(path.boundingRect(), rect);
        // Only radius 0 keeps the point half a pixel inside the top-left corner.
        QCOMPARE(path.contains(rect.topLeft() + QPointF(0.5, 0.5)), square);
        QVERIFY(path.contains(rect.center()));
        // The middle of every edge is still on the outline.
        QVERIFY(path.contains(QPointF(rect.center().x(), rect.top() + 0.5)));
        QVERIFY(path.contains(QPointF(rect.left() + 0.5, rect.center().y())));
    }

    void twoWayBindingWithATarget()
    {
        TwoWayBinding binding;
        binding.setTarget(m_appData.get());
        binding.setProperty(QStringLiteral("tabSelection"));
        // The binding reads and writes its target only once componentComplete has run.
        binding.componentComplete();
        QSignalSpy changed(&binding, &TwoWayBinding::valueChanged);
        QSignalSpy written(&binding, &TwoWayBinding::written);
        m_appData->setTabSelection(2);
        QCOMPARE(binding.value().toInt(), 2);
        // A change on the target reaches the binding's value and emits valueChanged exactly once.
        QCOMPARE(changed.count(), 1);
        binding.write(1);
        QCOMPARE(m_appData->tabSelection(), 1);
        // With a target, write goes straight to the target's property and does not emit written.
        QCOMPARE(written.count(), 0);
    }

    void twoWayBindingWithoutATargetLeavesTheWriteToItsOwner()
    {
        TwoWayBinding binding;
        binding.componentComplete();
        binding.setValue(true);
        QSignalSpy written(&binding, &TwoWayBinding::written);
        // Without a target, write leaves value unchanged and emits written with the requested
        // value. Applying it is left to the owner.
        binding.write(false);
        QCOMPARE(binding.value().toBool(), true);
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.first().first().toBool(), false);
    }

    void hapticsAreRecordedInOrder()
    {
        HapticsRecorder recorder;
        // The QML singleton factory is called with null engines. Its calls go to the recorder like
        // the generators' calls.
        HapticsSingleton::create(nullptr, nullptr)->selectionChanged();
        UIImpactFeedbackGenerator(Haptics::ImpactStyle::soft).impactOccurred();
        UINotificationFeedbackGenerator().notificationOccurred(Haptics::NotificationType::error);
        UINotificationFeedbackGenerator().notificationOccurred(Haptics::NotificationType::success);
        // Calls are kept in order as name(argument), for example impactOccurred(soft).
        QCOMPARE(recorder.calls(), (QStringList{QStringLiteral("selectionChanged"),
                                                QStringLiteral("impactOccurred(soft)"),
                                                QStringLiteral("notificationOccurred(error)"),
                                                QStringLiteral("notificationOccurred(success)")}));
    }

    // Recorders nest. While the inner one lives it takes the calls, and once it is destroyed calls
    // go to the outer one again. The outer one never sees the inner one's call.
    void aRecorderHandsBackToTheOneBeforeIt()
    {
        HapticsRecorder outer;
        {
            HapticsRecorder inner;
            UISelectionFeedbackGenerator().selectionChanged();
            QCOMPARE(inner.calls().size(), 1);
        }
        UIImpactFeedbackGenerator(Haptics::ImpactStyle::rigid).impactOccurred();
        QCOMPARE(outer.calls(), QStringList{QStringLiteral("impactOccurred(rigid)")});
    }
};

QTEST_MAIN(TestScreenLogic)
#include "tst_screenlogic.moc"
