#include "BrisvaleApp.h"

#include "BrisvaleConfig.h"
#include "UserDefaults.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QUrl>

Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)

namespace {

// The data location and so the store depend on the application's name, which must be set before
// anything reads them.
int &namedApplication(int &argc)
{
    QGuiApplication::setApplicationName(QString::fromUtf8(BrisvaleConfig::displayName));
    QGuiApplication::setApplicationVersion(QString::fromUtf8(BrisvaleConfig::shortVersion));
    return argc;
}

} // namespace

BrisvaleApp::BrisvaleApp(int &argc, char **argv)
    : m_application(namedApplication(argc), argv),
      m_delegate(UserDefaults::standard(), QStringLiteral(":/BackendService.json"))
{}

int BrisvaleApp::run()
{
    m_delegate.applicationDidFinishLaunching();

    QObject::connect(
        &m_engine, &QQmlApplicationEngine::objectCreationFailed, &m_application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_engine.load(QUrl(QStringLiteral("qrc:/Brisvale/Main.qml")));
    return QGuiApplication::exec();
}
