/*
 * Qt Test cases that load the PresentationsScene through ScreenFixture and drive its sheet,
 * full-screen cover and alert by setting boolean flags on the scene's root object. Each test gets
 * a fresh fixture from init, and cleanup drops it, so no flag or presented content carries over
 * between tests or data rows. The helpers read a root flag, or a presentation's own isShown found
 * by object name. Because isShown trails the flag while a presentation comes and goes, the tests
 * set a flag, tap or drag, then wait with the QTRY_ macros. One test swaps the Console sink around
 * a tap to record what is printed and the flag's value at that moment.
 */
#include "Console.h"
#include "ScreenFixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Imports the two statically linked QML module plugins, so the scene's imports resolve when the
// fixture loads it.
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

namespace {
// Scene name that init hands to every new ScreenFixture.
const QString scene = QStringLiteral("PresentationsScene");
} // namespace

class TestPresentations : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenFixture> m_screen;

    // Reads a property of the scene's root as a bool; a property the root lacks reads as false.
    bool flag(const char *name) const { return m_screen->root()->property(name).toBool(); }
    // Looks up the presentation by object name and reads its own isShown, which can lag behind the
    // root flag that drives it.
    bool isShown(const char *presentation) const
    {
        return m_screen->findObject(QString::fromLatin1(presentation))
            ->property("isShown")
            .toBool();
    }

private slots:
    void init()
    {
        // A new fixture for each test function and each data row, so every run starts with all
        // flags false.
        m_screen = std::make_unique<ScreenFixture>(scene);
        // On failure, the fixture's load errors become the failure message.
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
    }

    void cleanup() { m_screen.reset(); }

    // Each row pairs a presentation's object name with the root flag that shows it.
    void eachFollowsItsFlag_data()
    {
        QTest::addColumn<QByteArray>("presentation");
        QTest::addColumn<QByteArray>("flagName");

        QTest::newRow("sheet") << QByteArray("sheet") << QByteArray("sheetShown");
        QTest::newRow("full-screen cover") << QByteArray("cover") << QByteArray("coverShown");
        QTest::newRow("alert") << QByteArray("alert") << QByteArray("alertShown");
    }

    void eachFollowsItsFlag()
    {
        QFETCH(QByteArray, presentation);
        QFETCH(QByteArray, flagName);
        // Every presentation starts hidden in a fresh scene.
        QVERIFY(!isShown(presentation.constData()));
        m_screen->root()->setProperty(flagName.constData(), true);
        QTRY_VERIFY(isShown(presentation.constData()));
        m_screen->root()->setProperty(flagName.constData(), false);
        QTRY_VERIFY(!isShown(presentation.constData()));
        // Showing it a second time checks that a presentation that was hidden can come back.
        m_screen->root()->setProperty(flagName.constData(), true);
        QTRY_VERIFY(isShown(presentation.constData()));
    }

    void closeButtonPrintsDismissBeforeTheSheetCloses()
    {
        m_screen->root()->setProperty("sheetShown", true);
        QTRY_VERIFY(m_screen->find(QStringLiteral("dismissButton")) != nullptr);
        // Waits for the sheet to settle after it opens, so the tap lands on the button where it
        // rests.
        QTest::qWait(400);
        QStringList lines;
        bool shownWhilePrinting = false;
        // The sink records each printed line and whether sheetShown was still true at that moment;
        // setSink returns the sink it replaces.
        const Console::Sink previous = Console::setSink([&](const QString &line) {
            lines.append(line);
            shownWhilePrinting = flag("sheetShown");
        });
        m_screen->tap(m_screen->find(QStringLiteral("dismissButton")));
        // Puts the previous sink back, so later output is not captured into this test's local
        // variables.
        Console::setSink(previous);
        QCOMPARE(lines, QStringList{QStringLiteral("dismiss")});
        // The flag was still set while "dismiss" printed, so the print comes before the sheet is
        // told to close.
        QVERIFY(shownWhilePrinting);
        // The tap clears the flag before it returns, while isShown only drops once the sheet has
        // finished leaving.
        QVERIFY(!flag("sheetShown"));
        QTRY_VERIFY(!isShown("sheet"));
    }

    void draggingTheSheetDownFarEnoughClosesIt_data()
    {
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<bool>("closes");

        // An 80-point pull leaves the sheet open; a 400-point pull closes it.
        QTest::newRow("a short pull springs back") << 80.0 << false;
        QTest::newRow("a long pull closes") << 400.0 << true;
    }

    void draggingTheSheetDownFarEnoughClosesIt()
    {
        QFETCH(qreal, distance);
        QFETCH(bool, closes);
        m_screen->root()->setProperty("sheetShown", true);
        QTRY_VERIFY(m_screen->find(QStringLiteral("sheetHeader")) != nullptr);
        QQuickItem *panel = m_screen->find(QStringLiteral("sheetPanel"));
        // Vertical position of the open sheet's panel; the test waits until the panel reaches it
        // before dragging.
        const qreal restingY = 56;
        QTRY_COMPARE(panel->y(), restingY);
        // Grab the sheet below its header, where nothing else takes the drag.
        m_screen->drag(QPointF(195, 300), QPointF(0, distance));
        // Whether the sheet closes is decided when the drag ends: the flag is already false after
        // a long pull and still true after a short one.
        QCOMPARE(flag("sheetShown"), !closes);
        if (closes)
            QTRY_VERIFY(!isShown("sheet"));
        else
            QTRY_COMPARE(panel->y(), restingY);
    }

    void contentDismissesFromDeepInside()
    {
        m_screen->root()->setProperty("coverShown", true);
        QTRY_VERIFY(m_screen->find(QStringLiteral("deepDismiss")) != nullptr);
        // Waits for the cover to settle after it opens, so the tap lands on the deep button where
        // it rests.
        QTest::qWait(400);
        m_screen->tap(m_screen->find(QStringLiteral("deepDismiss")));
        QVERIFY(!flag("coverShown"));
        QTRY_VERIFY(!isShown("cover"));
    }

    void eachShowingMakesNewContent()
    {
        m_screen->root()->setProperty("sheetShown", true);
        QTRY_VERIFY(m_screen->find(QStringLiteral("sheetContent")) != nullptr);
        // A QPointer becomes null once the object it points to is destroyed, which shows the first
        // content went away.
        QPointer<QObject> first = m_screen->findObject(QStringLiteral("sheetContent"));
        m_screen->root()->setProperty("sheetShown", false);
        // Hiding and showing again in the same event-loop turn still replaces the content rather
        // than reusing it.
        m_screen->root()->setProperty("sheetShown", true);
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(m_screen->find(QStringLiteral("sheetContent")) != nullptr);
    }

    // A presentation hangs in the window's overlay, yet mirrors as the page that declares it.
    void presentationsMirrorWithTheirPage_data()
    {
        QTest::addColumn<QByteArray>("flagName");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("mirrored");

        // Builds three rows for each direction; addRow fills the %s with the direction text.
        for (const bool mirrored : {false, true}) {
            const char *direction = mirrored ? ", right to left" : ", left to right";
            QTest::addRow("sheet's close button%s", direction)
                << QByteArray("sheetShown") << QStringLiteral("dismissButton") << mirrored;
            QTest::addRow("cover's close button%s", direction)
                << QByteArray("coverShown") << QStringLiteral("dismissButton") << mirrored;
            QTest::addRow("alert's first button%s", direction)
                << QByteArray("alertShown") << QStringLiteral("alertButton0") << mirrored;
        }
    }

    void presentationsMirrorWithTheirPage()
    {
        QFETCH(QByteArray, flagName);
        QFETCH(QString, item);
        QFETCH(bool, mirrored);
        m_screen->root()->setProperty("mirrored", mirrored);
        m_screen->root()->setProperty(flagName.constData(), true);
        // Waits until the item exists and is visible, since a presentation builds its content as
        // it appears.
        QTRY_VERIFY(m_screen->find(item) != nullptr && m_screen->find(item)->isVisible());
        // The leading item stands on the left, or on the right while mirrored.
        const qreal centre = ScreenFixture::centreOf(m_screen->find(item)).x();
        // The item counts as right-hand when its centre passes half the window's width.
        QCOMPARE(centre > ScreenFixture::windowWidth / 2.0, mirrored);
    }

    void alertButtonsCloseThenAct_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");

        // alertButton0 is the cancel action and alertButton1 the delete action.
        QTest::newRow("cancel") << QStringLiteral("alertButton0") << QStringLiteral("cancel");
        QTest::newRow("delete") << QStringLiteral("alertButton1") << QStringLiteral("delete");
    }

    void alertButtonsCloseThenAct()
    {
        QFETCH(QString, button);
        QFETCH(QString, action);
        m_screen->root()->setProperty("alertShown", true);
        QTRY_VERIFY(m_screen->find(button) != nullptr && m_screen->find(button)->isVisible());
        QTest::qWait(300);
        m_screen->tap(m_screen->find(button));
        // The tap clears the flag and sets lastAction to the chosen action before it returns,
        // while the alert leaves afterwards.
        QVERIFY(!flag("alertShown"));
        QCOMPARE(m_screen->root()->property("lastAction").toString(), action);
        QTRY_VERIFY(!isShown("alert"));
    }
};

QTEST_MAIN(TestPresentations)
#include "tst_presentations.moc"
