/*
 * Renders every gallery scene to PNG files and exits non-zero on any fault. It keeps app data in a
 * temporary directory and collects warnings. It checks that the upscale service, the web host and
 * the language-list host are up and exposes them to QML. Then it loads each *Scene.qml resource
 * and asks it to prepare each name in its `shots` list. After waiting the delay it returns plus
 * 100 ms, it saves a grab of the window as scene-shot.png.
 */
#include "GalleryControl.h"
#include "LanguagePageGallery.h"
#include "WebPagesGallery.h"

#include "WebPagesSetup.h"
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Static QML plugins are imported so their modules resolve from this binary.
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_WidgetsPlugin)

namespace {
// Every warning while a scene loads or renders is a fault of that scene.
QStringList warnings;

// Qt 6.4's own WebEngine module warns about its value types when it is first imported.
bool isWebEngineRegistrationNotice(const QString &message)
{
    return message.startsWith(QLatin1String("QWebEngine")) &&
           message.endsWith(QLatin1String("is neither a QObject, nor default- and "
                                          "copy-constructible. You should not use it as a QML "
                                          "type."));
}

// Qt's shaper notes that the embedded "Inter" has no OpenType tables for a script such as
// Devanagari (a language's own name in the language list); the fallback font draws and shapes
// those letters.
bool isFallbackShapingNotice(const QString &message)
{
    return message.trimmed().startsWith(QLatin1String("OpenType support missing for \"Inter\""));
}

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug and info messages never count; every message is still echoed to stderr.
    if (type != QtDebugMsg && type != QtInfoMsg && !isWebEngineRegistrationNotice(message) &&
        !isFallbackShapingNotice(message))
        warnings.append(message);
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

void wait(int milliseconds)
{
    // A local loop keeps timers, rendering and network work running during the wait, as app.exec()
    // is never called.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A picture of one colour is a piece that drew nothing.
bool isBlank(const QImage &image)
{
    // Samples every third pixel from the corner, e.g. x and y of 0, 3, 6 and 9 in a 10x10 picture;
    // the caller rules out null images first.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

void fail(const QString &what)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
}
} // namespace

int main(int argc, char *argv[])
{
    // The pieces read the app's state; keep the user's own data out of it.
    QTemporaryDir dataHome;
    // Set before anything reads the data location.
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // Installed before QGuiApplication exists, so warnings from its start are collected too.
    qInstallMessageHandler(collectWarnings);

    prepareApplicationForWebPages();
    QGuiApplication app(argc, argv);
    const QString outputPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir output(outputPath);
    // mkpath succeeds for an existing directory and makes missing parents.
    if (!output.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot make ") + outputPath);
        return 1;
    }

    QQuickView view;
    GalleryControl control;
    // AppData, made by the first scene that reads it, talks to the gallery's stand-in service.
    if (control.upscaleServiceAddress().isEmpty()) {
        fail(QStringLiteral("the stand-in upscale service cannot listen: ") +
             control.upscaleServiceError());
        return 1;
    }
    // Set before the first scene creates AppData, so AppData reads this address.
    qputenv("BRISVALE_UPSCALE_HOST", control.upscaleServiceAddress().toUtf8());
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.rootContext()->setContextProperty(QStringLiteral("gallery"), &control);
    WebPagesGallery webPages;
    if (!webPages.isServing()) {
        fail(QStringLiteral("the app's web host cannot listen"));
        return 1;
    }
    view.rootContext()->setContextProperty(QStringLiteral("webPages"), &webPages);
    LanguagePageGallery languagePages;
    if (!languagePages.isServing()) {
        fail(QStringLiteral("the language-list host cannot listen"));
        return 1;
    }
    view.rootContext()->setContextProperty(QStringLiteral("languagePages"), &languagePages);
    // The window takes the size of each scene's root item.
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setColor(Qt::white);

    const QStringList scenes = QDir(QStringLiteral(":/Brisvale/Gallery/scenes"))
                                   .entryList({QStringLiteral("*Scene.qml")}, QDir::Files);
    int failures = 0;
    int written = 0;
    for (const QString &scene : scenes) {
        // Each scene answers only for warnings raised while it loads and shoots.
        warnings.clear();
        view.setSource(QUrl(QStringLiteral("qrc:/Brisvale/Gallery/scenes/") + scene));
        QQuickItem *root = view.rootObject();
        // A scene still loading or in error counts as failing.
        if (root == nullptr || view.status() != QQuickView::Ready) {
            fail(scene + QStringLiteral(" does not load"));
            ++failures;
            continue;
        }
        view.show();
        // E.g. "HistoryScene.qml" becomes "History", and its shot "list" is saved as
        // History-list.png.
        const QString name = scene.chopped(int(qstrlen("Scene.qml")));
        const QStringList shots = root->property("shots").toStringList();
        if (shots.isEmpty()) {
            fail(scene + QStringLiteral(" has no shots"));
            ++failures;
        }
        for (const QString &shot : shots) {
            int delay = 0;
            // prepare(shot) returns the milliseconds the scene needs before the grab; without that
            // method every shot fails.
            if (!QMetaObject::invokeMethod(root, "prepare", Q_RETURN_ARG(int, delay),
                                           Q_ARG(QString, shot))) {
                fail(scene + QStringLiteral(" has no prepare(shot)"));
                ++failures;
                continue;
            }
            wait(delay + 100);
            const QImage image = view.grabWindow();
            const QString file =
                output.filePath(name + QLatin1Char('-') + shot + QStringLiteral(".png"));
            // A null or one-colour grab is a failure and is not written.
            if (image.isNull() || isBlank(image)) {
                fail(file + QStringLiteral(" is empty"));
                ++failures;
            } else if (!image.save(file)) {
                fail(QStringLiteral("cannot write ") + file);
                ++failures;
            } else {
                ++written;
            }
        }
        // All warnings of a scene count as one failure.
        if (!warnings.isEmpty()) {
            fail(scene + QStringLiteral(" warned: ") + warnings.join(QStringLiteral("; ")));
            ++failures;
        }
    }
    std::printf("%d pictures in %s, %d failed\n", written, qPrintable(output.absolutePath()),
                failures);
    // No scenes, or no written pictures, also fail.
    return failures == 0 && written > 0 ? 0 : 1;
}
