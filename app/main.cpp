#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "BrisvaleConfig.h"

int main(int argc, char *argv[])
{
    QGuiApplication::setApplicationName(QString::fromUtf8(BrisvaleConfig::displayName));
    QGuiApplication::setApplicationVersion(QString::fromUtf8(BrisvaleConfig::shortVersion));
    QGuiApplication app(argc, argv);

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Brisvale/Main.qml")));
    return QGuiApplication::exec();
}
