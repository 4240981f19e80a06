/*
 * Drives the photo picker scene under a temporary home, whose Pictures folder holds two JPEGs made
 * at the start. Each test builds a fresh ScreenFixture through openPicker and sets its shown
 * property. It then waits for the separate window named photoPickerWindow to be visible, exposed
 * and polished. Qt's dialog is reached as the QQuickPopup child of that window. The tests check
 * that the dialog fills the window with rows whose labels don't overlap, that either way of
 * cancelling keeps the earlier selection, and that accepting a file selects it. cleanup hides the
 * window and drops the fixture before the next test.
 */
#include "AppDataSingleton.h"
#include "ScreenFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Static plugin imports, so the scene's QML modules resolve inside the test binary.
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

namespace {

const QString scene = QStringLiteral("PhotoPickerScene");

// Walks depth first and collects visible items that have non-empty text and an elide property,
// which picks out the row's labels. Children of items that fail the test are still searched.
QList<QQuickItem *> textsUnder(QQuickItem *item)
{
    QList<QQuickItem *> texts;
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && !child->property("text").toString().isEmpty() &&
            child->metaObject()->indexOfProperty("elide") >= 0)
            texts << child;
        texts << textsUnder(child);
    }
    return texts;
}

QRectF sceneRect(const QQuickItem *item)
{
    // Maps the item's own rectangle into scene coordinates, so labels with different parents can
    // be compared with the row and with each other.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// Qt's own file dialog is what runs under the virtual display, which offers no platform dialog.
class TestImagePickerSheet : public QObject {
    Q_OBJECT

    TemporaryDataHome m_dataHome;
    // Stands in for the user's home; its Pictures folder is where the dialog is expected to open.
    QTemporaryDir m_home;
    QString m_pictures;
    std::unique_ptr<ScreenFixture> m_screen;

    AppData &appData() { return *AppDataSingleton::create(nullptr, nullptr); }
    // The scene's root property that opens the picker; the tests expect it to turn false once the
    // picker is done.
    bool shown() const { return m_screen->root()->property("shown").toBool(); }

    static QQuickWindow *pickerWindow()
    {
        // Found by object name among the top-level windows, so this is null until the scene has
        // created the window.
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->objectName() == QLatin1String("photoPickerWindow"))
                return qobject_cast<QQuickWindow *>(window);
        return nullptr;
    }

    // Qt's own dialog: the popup that QtQuick.Dialogs gives the picker's window.
    static QObject *ownDialog()
    {
        QQuickWindow *window = pickerWindow();
        if (window == nullptr)
            return nullptr;
        // Only the window's direct children are searched, and the first popup found is returned.
        for (QObject *child : window->children())
            if (child->inherits("QQuickPopup"))
                return child;
        return nullptr;
    }

    void openPicker()
    {
        // A new fixture each time, so the dialog's state from an earlier test doesn't carry over.
        m_screen = std::make_unique<ScreenFixture>(scene);
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
        m_screen->root()->setProperty("shown", true);
        // Polled, because the window appears only after the event loop has run.
        QTRY_VERIFY(pickerWindow() != nullptr && pickerWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(pickerWindow()));
        // Waits for polish so the widths and rows checked next are already laid out.
        QQuickTest::qWaitForPolish(pickerWindow());
    }

private slots:
    void initTestCase()
    {
        m_pictures = m_home.filePath(QStringLiteral("Pictures"));
        QVERIFY(QDir().mkpath(m_pictures));
        // Set before any dialog exists, so its starting folder and any settings it writes belong
        // to the temporary home.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
        qunsetenv("BRISVALE_PICK_FILE");
        // Two files give the dialog rows to lay out: one has a long name with spaces, the other an
        // upper-case extension.
        for (const QString &name : {QStringLiteral("a photo from the summer holidays.jpg"),
                                    QStringLiteral("IMG_20240612_183012.JPG")})
            QVERIFY(makeTestImage(640, 480).save(m_pictures + QLatin1Char('/') + name, "JPEG"));
    }

    void cleanup()
    {
        // Hides the window so that a later test's wait for visibility sees it open anew.
        if (QQuickWindow *window = pickerWindow())
            window->hide();
        m_screen.reset();
    }

    void theDialogFillsAWindowOfItsOwnWhereRowsReadCleanly()
    {
        openPicker();
        QQuickWindow *window = pickerWindow();
        // The picker gets a window wider than the fixture's own.
        QVERIFY(window->width() > ScreenFixture::windowWidth);
        QObject *dialog = ownDialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->property("width").toReal(), qreal(window->width()));
        QCOMPARE(dialog->property("height").toReal(), qreal(window->height()));
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(m_pictures));

        QQuickItem *row = nullptr;
        // Rows are delegates created after the dialog opens, so the first one is polled for by
        // object name.
        QTRY_VERIFY((row = ScreenFixture::findUnder(
                         window->contentItem(), QStringLiteral("fileDialogDelegate0"))) != nullptr);
        // At least three labels are expected in the row: name, size and date.
        QTRY_VERIFY(textsUnder(row).size() >= 3);
        // The name, the size and the date: inside the row, and none over another.
        const QList<QQuickItem *> texts = textsUnder(row);
        const QRectF rowRect = sceneRect(row);
        // Every pair of labels is compared once: each must lie inside the row and must not
        // intersect any later label.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QRectF rect = sceneRect(texts.at(i));
            QVERIFY2(rowRect.contains(rect), qPrintable(texts.at(i)->property("text").toString()));
            for (qsizetype j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!rect.intersects(sceneRect(texts.at(j))),
                         qPrintable(texts.at(i)->property("text").toString() +
                                    QLatin1String(" / ") +
                                    texts.at(j)->property("text").toString()));
        }
    }

    void cancellingClosesTheWindowAndKeepsTheSelection_data()
    {
        QTest::addColumn<bool>("byClosingTheWindow");

        QTest::newRow("Cancel") << false;
        QTest::newRow("the window closed") << true;
    }

    void cancellingClosesTheWindowAndKeepsTheSelection()
    {
        QFETCH(bool, byClosingTheWindow);
        // A known image is set first, so an unchanged selection shows that cancelling didn't clear
        // it.
        const QImage before = makeTestImage(64, 48);
        appData().setSelectedImage(before);
        openPicker();
        if (byClosingTheWindow)
            pickerWindow()->close();
        else
            QMetaObject::invokeMethod(ownDialog(), "reject");
        QTRY_VERIFY(!shown());
        // Both must happen: the scene reports itself closed and the picker window is hidden.
        QTRY_VERIFY(!pickerWindow()->isVisible());
        QCOMPARE(appData().selectedImage(), before);
    }

    void aPickClosesTheWindowAndSelectsThePhoto()
    {
        // Cleared first, so hasSelectedImage afterwards can only come from the pick.
        appData().setSelectedImage(QImage());
        openPicker();
        QObject *dialog = ownDialog();
        const QString photo = m_pictures + QStringLiteral("/IMG_20240612_183012.JPG");
        // `QObject::setProperty` returns true only when the property is declared on the object, so
        // this also confirms that the dialog has `selectedFile`.
        QVERIFY(dialog->setProperty("selectedFile", QUrl::fromLocalFile(photo)));
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(!shown());
        QTRY_VERIFY(!pickerWindow()->isVisible());
        QVERIFY(appData().hasSelectedImage());
    }
};

QTEST_MAIN(TestImagePickerSheet)
#include "tst_imagepickersheet.moc"
