/*
 * Builds paths inside the app's writable data location; each call of directory or filePath makes
 * the Documents folder when missing.
 */
#include "Documents.h"

#include <QDir>
#include <QStandardPaths>

QString Documents::dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString Documents::directory()
{
    const QString path = dataLocation() + QStringLiteral("/Documents");
    QDir().mkpath(path);
    return path;
}

QString Documents::filePath(const QString &fileName)
{
    return directory() + QLatin1Char('/') + fileName;
}
