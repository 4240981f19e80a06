#include "ImagePicker.h"

#include "AppData.h"
#include "ImagePreparation.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Qt's reader names for the accepted types, with the file endings the dialog offers.
struct AcceptedType {
    QByteArray format;
    QStringList endings;
};

const QList<AcceptedType> &acceptedTypes()
{
    static const QList<AcceptedType> types = {
        {"jpeg", {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {"png", {QStringLiteral("png")}},
        {"webp", {QStringLiteral("webp")}},
        {"tiff", {QStringLiteral("tif"), QStringLiteral("tiff")}},
        {"bmp", {QStringLiteral("bmp")}},
        {"gif", {QStringLiteral("gif")}},
    };
    return types;
}

// The file's content decides, not its name: a PNG named ".jpg" is still a PNG, and a file of
// another kind that Qt happens to read is not offered to the upload.
bool holdsAcceptedType(const QString &path)
{
    const QByteArray format = QImageReader::imageFormat(path);
    return std::any_of(acceptedTypes().begin(), acceptedTypes().end(),
                       [&](const AcceptedType &type) { return type.format == format; });
}

} // namespace

ImagePicker::ImagePicker(AppData &appData, QObject *parent) : QObject(parent), m_appData(appData) {}

QStringList ImagePicker::nameFilters()
{
    QStringList patterns;
    for (const AcceptedType &type : acceptedTypes()) {
        for (const QString &ending : type.endings)
            patterns << QStringLiteral("*.") + ending << QStringLiteral("*.") + ending.toUpper();
    }
    return {QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

QUrl ImagePicker::startFolder()
{
    // A file dialog given a folder that does not exist opens in the working directory, which
    // means nothing to the person looking for a photo.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const bool hasPictures = !pictures.isEmpty() && QFileInfo(pictures).isDir();
    return QUrl::fromLocalFile(hasPictures ? pictures : QDir::homePath());
}

void ImagePicker::pick(const QUrl &file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    std::optional<PreparedImage> prepared;
    if (!path.isEmpty() && holdsAcceptedType(path))
        prepared = prepareImageFile(path);
    m_appData.setSelectedImage(prepared ? prepared->image : QImage());
    emit dismissRequested();
}

void ImagePicker::cancel()
{
    emit dismissRequested();
}
