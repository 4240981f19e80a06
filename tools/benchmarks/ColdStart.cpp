#include "ColdStart.h"

#include "BrisvaleApp.h"
#include "Console.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {
const QByteArray firstFrameLine = "first-frame";
} // namespace

int ColdStart::runLaunchedCopy(int argc, char **argv)
{
    BrisvaleApp app(argc, argv);
    Console::setSink([](const QString &) {});
    if (!app.start())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(app.engine().rootObjects().constFirst());
    if (window == nullptr)
        return 2;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            static bool told = false;
            if (told)
                return;
            told = true;
            std::fwrite(firstFrameLine.constData(), 1, size_t(firstFrameLine.size()), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(30'000, [] { QCoreApplication::exit(3); });
    return QGuiApplication::exec();
}

std::optional<double> ColdStart::time(const QString &dataHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(launchOption)});
    std::optional<double> firstFrame;
    while (!firstFrame && clock.elapsed() < 30'000 && process.state() != QProcess::NotRunning) {
        if (process.canReadLine() || process.waitForReadyRead(100)) {
            while (process.canReadLine())
                if (process.readLine().trimmed() == firstFrameLine)
                    firstFrame = double(clock.nsecsElapsed()) / 1e6;
        }
    }
    if (!process.waitForFinished(10'000))
        process.kill();
    process.waitForFinished();
    return firstFrame;
}
