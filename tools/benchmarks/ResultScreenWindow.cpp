/*
 * Builds an off-screen scene for one image pair: a 390 × 844 window whose content item holds the
 * result screen scene. It also offers a check that both pictures have loaded, and a polling wait.
 */
#include "ResultScreenWindow.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Statically linked QML modules must be imported here, or the scene's imports fail to resolve.
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_BenchmarksPlugin)

ResultScreenWindow::ResultScreenWindow(const ImagePairModel &pair)
{
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_window.resize(390, 844);
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/Brisvale/Benchmarks/scenes/ResultScreenScene.qml")));
    m_root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("pair"), QVariant::fromValue(pair)}})));
    // When creation fails, the error is printed and the window is left without a root.
    // `picturesReady` then reports false.
    if (!m_root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return;
    }
    m_root->setParentItem(m_window.contentItem());
    m_root->setSize(m_window.size());
}

bool ResultScreenWindow::picturesReady() const
{
    const auto ready = [this](const char *name) {
        auto *picture = m_root->findChild<QQuickItem *>(QString::fromLatin1(name));
        // Readiness is read from the first child item's `status`, where 1 counts as ready.
        return picture != nullptr && !picture->childItems().isEmpty() &&
               picture->childItems().first()->property("status").toInt() == 1;
    };
    // `m_root` is tested first, so `ready` is never called on a null root.
    return m_root && ready("originalPicture") && ready("upscaledPicture");
}

bool waitUntil(const std::function<bool()> &done, int limit)
{
    QElapsedTimer timer;
    timer.start();
    // Polls about every millisecond, processing events between tries. `limit` is in milliseconds.
    while (!done()) {
        if (timer.elapsed() > limit)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
