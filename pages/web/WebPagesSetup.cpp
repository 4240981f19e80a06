#include "WebPagesSetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QQuickWindow>

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt 6.4's WebEngine module registers three of its value types for QML in a way that its own
// QML registration warns about, once each, whenever a process first shows a page. Nothing the app
// does can register them otherwise, and the lines say nothing about the app: they are dropped,
// and only they.
bool isWebEngineRegistrationNoise(const QString &message)
{
    static const QString complaint = QStringLiteral(
        " is neither a QObject, nor default- and copy-constructible. You should not use it as a "
        "QML type.");
    static const QStringList types{QStringLiteral("QWebEngineCertificateError"),
                                   QStringLiteral("QWebEngineFullScreenRequest"),
                                   QStringLiteral("QWebEngineLoadingInfo")};
    return message.endsWith(complaint) && types.contains(message.chopped(complaint.size()));
}

void dropWebEngineRegistrationNoise(QtMsgType type, const QMessageLogContext &context,
                                    const QString &message)
{
    if (type == QtWarningMsg && isWebEngineRegistrationNoise(message))
        return;
    previousHandler(type, context, message);
}

} // namespace

void prepareApplicationForWebPages()
{
    // Every engine reads the variable when it is made; one made before this call would not.
    QByteArray importPath = BRISVALE_QML_MODULES_DIR;
    const QByteArray others = qgetenv("QML_IMPORT_PATH");
    if (!others.isEmpty())
        importPath += QDir::listSeparator().toLatin1() + others;
    qputenv("QML_IMPORT_PATH", importPath);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    if (previousHandler == nullptr)
        previousHandler = qInstallMessageHandler(dropWebEngineRegistrationNoise);
}
