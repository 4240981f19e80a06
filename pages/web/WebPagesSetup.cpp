#include "WebPagesSetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QQuickWindow>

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
}
