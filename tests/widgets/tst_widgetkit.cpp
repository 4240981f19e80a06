/*
 * Checks how widget kit items draw and behave: corner rounding on layer-backed views, layer
 * properties, the radio button's knob animation and colours, the direction and alpha of gradient
 * fading, dashed lines and borders, a switch's off tint, and text placeholders. Most tests load a
 * QML scene through ScreenFixture, find an item by name and change it. They then read its
 * properties, or grab the window and sample pixels. pixelAt scales scene points by the grab's
 * device pixel ratio, so the checks also hold on high-density screens, and isNear allows a small
 * difference per channel to absorb antialiasing. turn lets queued work run, so a test can tell
 * what happens at a write from what happens a turn later.
 */
#include "BaseSwitch.h"
#include "DashedViews.h"
#include "FadingView.h"
#include "KitViews.h"
#include "RadioButton.h"
#include "ScreenFixture.h"

#include <QTest>

#include <cmath>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML modules so the scenes below can import them.
Q_IMPORT_QML_PLUGIN(Brisvale_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

using namespace Qt::StringLiterals;

namespace {

// Takes a fresh grab on every call, so it always sees the latest frame; a scene point is scaled
// and floored, e.g. (51, 100) at ratio 2 gives pixel (102, 200), and 50.25 at ratio 1 gives 50.
QColor pixelAt(ScreenFixture &fixture, QPointF point)
{
    const QImage shot = fixture.grab();
    const QPointF pixel = point * shot.devicePixelRatio();
    return shot.pixelColor(int(std::floor(pixel.x())), int(std::floor(pixel.y())));
}

// Alpha is ignored, and each colour channel may differ by up to the tolerance, e.g. (250, 5, 3)
// counts as near pure red with the default of 8.
bool isNear(const QColor &a, const QColor &b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Runs posted events, then lets the event loop spin once more, so work queued for a later turn has
// run before the next check.
void turn()
{
    QCoreApplication::processEvents();
    QTest::qWait(0);
}

} // namespace

class WidgetKitTest : public QObject {
    Q_OBJECT

private slots:
    void roundCorners_data();
    void roundCorners();
    void roundCornersFromTheScene();
    void layerPropertiesForward();
    void layerIsDrawn();
    void radioKnob_data();
    void radioKnob();
    void radioTapFlipsWithoutAction();
    void radioColoursChangeAtOnce();
    void fadingPoints_data();
    void fadingPoints();
    void fadingAlpha_data();
    void fadingAlpha();
    void dashedLine_data();
    void dashedLine();
    void dashedBorder();
    void switchOffTint();
    void textViewPlaceholder();
    void textFieldPlaceholderColour();
};

void WidgetKitTest::roundCorners_data()
{
    // onALaterTurn marks types whose radius applies only after a turn. The expected radius is half
    // the width: 40 wide gives 20, 100 wide gives 50.
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("onALaterTurn");
    QTest::addColumn<qreal>("radius");
    // These types apply the radius at the moment rounding is switched on; StandardView, added
    // after them, waits for a turn.
    const QList<QByteArray> atOnce{"BaseButton",        "StandardButton", "BaseImageView",
                                   "StandardImageView", "StandardLabel",  "StandardTableView",
                                   "RadioButton"};
    for (const QByteArray &type : atOnce) {
        QTest::addRow("%s 40x40", type.constData()) << type << QSizeF(40, 40) << false << 20.0;
        QTest::addRow("%s 100x40", type.constData()) << type << QSizeF(100, 40) << false << 50.0;
    }
    QTest::newRow("StandardView 40x40")
        << QByteArray("StandardView") << QSizeF(40, 40) << true << 20.0;
    QTest::newRow("StandardView 100x40")
        << QByteArray("StandardView") << QSizeF(100, 40) << true << 50.0;
}

void WidgetKitTest::roundCorners()
{
    QFETCH(QByteArray, type);
    QFETCH(QSizeF, size);
    QFETCH(bool, onALaterTurn);
    QFETCH(qreal, radius);
    ScreenFixture fixture(u"Widgets/KitViewsScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    auto *view = qobject_cast<LayerView *>(fixture.find(QString::fromLatin1(type)));
    QVERIFY(view != nullptr);
    view->setSize(size);
    // Before rounding is switched on, no radius is recorded.
    QVERIFY(!view->currentCornerRadius().has_value());

    view->setRoundCorners(true);
    // Just after switching on, the recorded value is 0, while cornerRadius already holds the final
    // radius for the types that apply it at once and still 0 for StandardView.
    QCOMPARE(view->currentCornerRadius(), std::optional<qreal>(0));
    QCOMPARE(view->cornerRadius(), onALaterTurn ? 0.0 : radius);
    turn();
    QCOMPARE(view->cornerRadius(), radius);

    // Once, at the write: a later size change leaves it.
    view->setWidth(size.width() + 20);
    turn();
    QCOMPARE(view->cornerRadius(), radius);

    // Back to false keeps the radius that was there.
    view->setRoundCorners(false);
    turn();
    QCOMPARE(view->cornerRadius(), radius);
    QCOMPARE(view->currentCornerRadius(), std::optional<qreal>(radius));
}

void WidgetKitTest::roundCornersFromTheScene()
{
    // Written before the size in the scene, the rounding still takes the scene's size.
    ScreenFixture fixture(u"Widgets/KitViewsScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    // The scene sets rounding before the size, yet the radius is 50, half of the scene's width.
    QCOMPARE(qobject_cast<LayerView *>(fixture.find(u"roundedInTheScene"_s))->cornerRadius(), 50.0);
}

void WidgetKitTest::layerPropertiesForward()
{
    // Built in code without a scene, so these are the defaults that come with construction.
    StandardView view;
    view.setCornerRadius(12);
    QCOMPARE(view.cornerRadius(), 12.0);
    // The border colour starts black and becomes transparent only after a reset.
    QCOMPARE(view.borderColor(), QColor(Qt::black));
    view.resetBorderColor();
    QCOMPARE(view.borderColor(), QColor(Qt::transparent));
    view.resetShadowColor();
    QCOMPARE(view.shadowColor(), QColor(Qt::transparent));
    view.setShadowRadius(4);
    QCOMPARE(view.shadowRadius(), 4.0);
    // Shadow opacity stays 0 until it is set, and setting it leaves the shadow radius unchanged.
    QCOMPARE(view.shadowOpacity(), 0.0);
    view.setShadowOpacity(0.3);
    QCOMPARE(view.shadowOpacity(), 0.3);
    QCOMPARE(view.shadowRadius(), 4.0);
}

void WidgetKitTest::layerIsDrawn()
{
    ScreenFixture fixture(u"Widgets/LayerScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    // Gives the scene time to draw a frame before the grab.
    QTest::qWait(50);
    QVERIFY(isNear(pixelAt(fixture, {100, 70}), Qt::red));
    // The border lies over the content.
    QVERIFY(isNear(pixelAt(fixture, {51, 100}), Qt::blue));
    QVERIFY(isNear(pixelAt(fixture, {100, 100}), Qt::green));
    // The rounded corner lets the page through.
    QVERIFY(isNear(pixelAt(fixture, {51, 51}), Qt::white));
    // The shadow falls below, blurred: darker close to the view than further off.
    const QColor nearShadow = pixelAt(fixture, {100, 156});
    const QColor farShadow = pixelAt(fixture, {100, 172});
    // The colour name is printed on failure, to show how dark the sample was.
    QVERIFY2(nearShadow.lightness() < 128, qPrintable(nearShadow.name()));
    QVERIFY(farShadow.lightness() > nearShadow.lightness());
    // Further below, past the blur, the page shows white again.
    QVERIFY(isNear(pixelAt(fixture, {100, 185}), Qt::white));
}

void WidgetKitTest::radioKnob_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QColor>("centre");
    // When true, the knob is a 16 by 16 square centred on (12, 12); when false, it collapses to an
    // empty rect at that same centre. The third column is the colour expected at the knob's
    // middle.
    QTest::newRow("true") << true << QRectF(4, 4, 16, 16) << QColor(255, 59, 48);
    QTest::newRow("false") << false << QRectF(12, 12, 0, 0) << QColor(Qt::white);
}

void WidgetKitTest::radioKnob()
{
    QFETCH(bool, status);
    QFETCH(QRectF, frame);
    QFETCH(QColor, centre);
    ScreenFixture fixture(u"Widgets/RadioScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    auto *radio = qobject_cast<RadioButton *>(fixture.find(u"radio"_s));
    QTest::qWait(50);
    // At load the knob is shown collapsed; knobFrame(status) gives the target frame without
    // changing any state.
    QCOMPARE(radio->shownKnobFrame(), QRectF(12, 12, 0, 0));
    QCOMPARE(radio->knobFrame(status), frame);

    radio->setStatus(status);
    // The change waits for a later turn of the main queue.
    QCOMPARE(radio->shownKnobFrame(), QRectF(12, 12, 0, 0));
    // Waits the full animation plus a 100 ms margin before it reads the final frame.
    QTest::qWait(RadioButton::animationMilliseconds + 100);
    QCOMPARE(radio->shownKnobFrame(), frame);
    QCOMPARE(radio->knobColor(), status ? radio->themeColor() : radio->disabledColor());
    QCOMPARE(radio->borderColor(), status ? radio->themeColor() : radio->disabledColor());
    QVERIFY(isNear(pixelAt(fixture, {62, 62}), centre));
    // The border ring in the status's colour.
    QVERIFY(isNear(pixelAt(fixture, {62, 51}),
                   status ? radio->themeColor() : radio->disabledColor(), 30));
}

void WidgetKitTest::radioTapFlipsWithoutAction()
{
    ScreenFixture fixture(u"Widgets/RadioScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    auto *radio = qobject_cast<RadioButton *>(fixture.find(u"radio"_s));
    // The status flips as soon as tap returns. The item named below reports zero taps, so the tap
    // is not passed on to it.
    fixture.tap(radio);
    QCOMPARE(radio->status(), true);
    QCOMPARE(fixture.find(u"below"_s)->property("taps").toInt(), 0);
    // Half-way through the knob is growing from the middle.
    QTest::qWait(RadioButton::animationMilliseconds / 2);
    // Half-way through, the width lies strictly between 0 and 16 while the centre stays at (12,
    // 12), so the knob grows from its middle.
    const QRectF midway = radio->shownKnobFrame();
    QVERIFY2(midway.width() > 0 && midway.width() < 16,
             qPrintable(QString::number(midway.width())));
    QCOMPARE(midway.center(), QPointF(12, 12));
    QTRY_COMPARE(radio->shownKnobFrame(), QRectF(4, 4, 16, 16));
    fixture.tap(radio);
    QCOMPARE(radio->status(), false);
    QTRY_COMPARE(radio->shownKnobFrame(), QRectF(12, 12, 0, 0));
}

void WidgetKitTest::radioColoursChangeAtOnce()
{
    ScreenFixture fixture(u"Widgets/RadioScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    auto *radio = qobject_cast<RadioButton *>(fixture.find(u"radio"_s));
    radio->setStatus(true);
    QTest::qWait(RadioButton::animationMilliseconds + 100);
    // Colours follow the theme at once, with no animation, and the knob frame is left as it was.
    radio->setThemeColor(Qt::blue);
    QCOMPARE(radio->knobColor(), QColor(Qt::blue));
    QCOMPARE(radio->borderColor(), QColor(Qt::blue));
    QCOMPARE(radio->shownKnobFrame(), QRectF(4, 4, 16, 16));
}

void WidgetKitTest::fadingPoints_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("diagonal");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    // Vertical runs from top-middle to bottom-middle; diagonal runs from corner to corner;
    // horizontal diagonal runs from the top-right corner to the bottom-left corner.
    QTest::newRow("vertical") << false << false << QPointF(0.5, 0) << QPointF(0.5, 1);
    QTest::newRow("diagonal") << false << true << QPointF(0, 0) << QPointF(1, 1);
    QTest::newRow("horizontal") << true << false << QPointF(0, 0.5) << QPointF(1, 0.5);
    QTest::newRow("horizontal diagonal") << true << true << QPointF(1, 0) << QPointF(0, 1);
}

void WidgetKitTest::fadingPoints()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, diagonal);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    FadingView view;
    view.setHorizontalMode(horizontal);
    view.setDiagonalMode(diagonal);
    QCOMPARE(view.startPoint(), start);
    QCOMPARE(view.endPoint(), end);
    // By default the fade goes from transparent to black; inverting gives white to transparent.
    QCOMPARE(view.startColor().alpha(), 0);
    QCOMPARE(view.endColor(), QColor(Qt::black));
    view.setInvertMode(true);
    QCOMPARE(view.startColor(), QColor(Qt::white));
    QCOMPARE(view.endColor().alpha(), 0);
}

void WidgetKitTest::fadingAlpha_data()
{
    QTest::addColumn<bool>("invert");
    QTest::addColumn<qreal>("y");
    QTest::addColumn<int>("blueShown");
    // The view is 200 high at y 50: 5 % is 10, 10 % is 20.
    QTest::newRow("above the start") << false << 4.0 << 0;
    // 15 is midway between 10 and 20, so about half of the blue shows; inverting swaps the 0 and
    // 100 ends.
    QTest::newRow("half-way") << false << 15.0 << 50;
    QTest::newRow("past the end") << false << 100.0 << 100;
    QTest::newRow("inverted, above the start") << true << 4.0 << 100;
    QTest::newRow("inverted, half-way") << true << 15.0 << 50;
    QTest::newRow("inverted, past the end") << true << 100.0 << 0;
}

void WidgetKitTest::fadingAlpha()
{
    QFETCH(bool, invert);
    QFETCH(qreal, y);
    QFETCH(int, blueShown);
    ScreenFixture fixture(u"Widgets/FadingScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    qobject_cast<FadingView *>(fixture.find(u"fading"_s))->setInvertMode(invert);
    QTest::qWait(50);
    // y is measured from the top of the view, which sits at y 50 in the scene.
    const QColor seen = pixelAt(fixture, {150, 50 + y});
    // Blue over white: red falls from 255 to 0 as the view shows.
    const int shown = qRound((255 - seen.red()) * 100.0 / 255);
    QVERIFY2(std::abs(shown - blueShown) <= 12,
             qPrintable(QStringLiteral("%1 % shown").arg(shown)));
}

void WidgetKitTest::dashedLine_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("10 x 100: vertical, 10 thick") << QSizeF(10, 100) << true;
    QTest::newRow("100 x 10: horizontal, 10 thick") << QSizeF(100, 10) << false;
    // A square has no longer side, and the test expects it drawn horizontally.
    QTest::newRow("square: horizontal") << QSizeF(20, 20) << false;
}

void WidgetKitTest::dashedLine()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, vertical);
    ScreenFixture fixture(u"Widgets/DashedLineScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    fixture.find(u"line"_s)->setSize(size);
    QTest::qWait(50);
    // Each channel is two thirds, about 170 of 255.
    const QColor grey = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
    // The thickness is the line's shorter side: its width when vertical, its height when
    // horizontal.
    const qreal across = vertical ? size.width() : size.height();
    // Along the line: 2 drawn, 2 left out; across it: the whole thickness.
    const auto at = [&](qreal along, qreal side) {
        return pixelAt(fixture,
                       vertical ? QPointF(50 + side, 50 + along) : QPointF(50 + along, 50 + side));
    };
    // Samples every pixel centre across the thickness, 0.5 to across - 0.5, at five positions
    // along the line, covering one full dash and gap plus the start of the next dash.
    for (qreal side = 0.5; side < across; side += 1) {
        QVERIFY2(isNear(at(0.5, side), grey), qPrintable(QString::number(side)));
        QVERIFY2(isNear(at(1.5, side), grey), qPrintable(QString::number(side)));
        QVERIFY(isNear(at(2.5, side), Qt::white));
        QVERIFY(isNear(at(3.5, side), Qt::white));
        QVERIFY(isNear(at(4.5, side), grey));
    }
    // Half a pixel outside either side of the line, the page is white, so the line is exactly as
    // thick as the item.
    QVERIFY(isNear(at(4.5, -0.5), Qt::white));
    QVERIFY(isNear(at(4.5, across + 0.5), Qt::white));
}

void WidgetKitTest::dashedBorder()
{
    ScreenFixture fixture(u"Widgets/DashedBorderScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    QTest::qWait(50);
    // White dashes 7 on, 7 off along the straight part of the top edge.
    int lit = 0;
    int dark = 0;
    for (int x = 70; x < 230; ++x) {
        const QColor seen = pixelAt(fixture, {x + 0.5, 50.25});
        (seen.lightness() > 60 ? lit : dark) += 1;
    }
    QVERIFY2(lit > 60 && dark > 60,
             qPrintable(QStringLiteral("%1 lit, %2 dark").arg(lit).arg(dark)));
    // The corner is rounded: its very corner pixel stays dark.
    QVERIFY(pixelAt(fixture, {50.5, 50.5}).lightness() < 60);

    // Made in code, it has had no awake step and draws nothing.
    auto *made = new DashedBorderView;
    made->setParentItem(fixture.root());
    made->setPosition({50, 200});
    made->setSize({200, 100});
    QTest::qWait(50);
    // Every third pixel along its top edge is sampled.
    for (int x = 70; x < 230; x += 3)
        QVERIFY(isNear(pixelAt(fixture, {x + 0.5, 200.25}), Qt::white));
}

void WidgetKitTest::switchOffTint()
{
    ScreenFixture fixture(u"Widgets/TextScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    auto *control = qobject_cast<BaseSwitch *>(fixture.find(u"switch"_s));
    // The switch has a fixed 51 by 31 size, so the corner radius is half of 31, which is 15.5.
    QCOMPARE(control->size(), QSizeF(51, 31));
    control->setOffTint(Qt::blue);
    QCOMPARE(control->cornerRadius(), 15.5);
    // The off tint is used for both the background and the tint colour.
    QCOMPARE(control->backgroundColor(), QColor(Qt::blue));
    QCOMPARE(control->tintColor(), QColor(Qt::blue));
    // Tapping still turns the switch on after the tint is changed.
    fixture.tap(control);
    QVERIFY(control->isOn());
}

void WidgetKitTest::textViewPlaceholder()
{
    ScreenFixture fixture(u"Widgets/TextScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    QQuickItem *text = fixture.find(u"text"_s);
    QQuickItem *label = fixture.find(u"placeholderLabel"_s);
    // With no placeholder property set at all, the label stays hidden.
    QVERIFY(!text->property("placeholder").isValid());
    QVERIFY(!label->isVisible());

    text->setProperty("placeholder", QStringLiteral("Write here"));
    // Setting a placeholder shows the label at once; it sits at the text's origin, with the text's
    // width and font, in two-thirds grey.
    QVERIFY(label->isVisible());
    QCOMPARE(label->position(), QPointF(0, 0));
    QCOMPARE(label->width(), text->width());
    QCOMPARE(label->property("font").value<QFont>(), text->property("font").value<QFont>());
    QCOMPARE(label->property("color").value<QColor>(), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));

    // Tapping gives the text focus, so the key click types into it.
    fixture.tap(text);
    QTest::keyClick(&fixture.window(), Qt::Key_A);
    QCOMPARE(text->property("text").toString(), QStringLiteral("a"));
    // Any typed text hides the label, and deleting back to empty shows it again.
    QVERIFY(!label->isVisible());
    QTest::keyClick(&fixture.window(), Qt::Key_Backspace);
    QVERIFY(label->isVisible());

    text->setProperty("placeholder", QStringLiteral("Something else"));
    QCOMPARE(label->property("text").toString(), QStringLiteral("Something else"));
    // Changing the placeholder updates the label that already exists instead of making a second
    // one.
    QCOMPARE(fixture.find(u"placeholderLabel"_s), label);
}

void WidgetKitTest::textFieldPlaceholderColour()
{
    ScreenFixture fixture(u"Widgets/TextScene"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    QQuickItem *field = fixture.find(u"field"_s);
    // Polled because the colour is applied after the scene has loaded.
    QTRY_COMPARE(field->property("placeholderTextColor").value<QColor>(), QColor(128, 0, 128));
    QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("Name"));
}

QTEST_MAIN(WidgetKitTest)
#include "tst_widgetkit.moc"
