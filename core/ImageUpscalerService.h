#pragma once

#include "ImagePairModel.h"

#include <QImage>
#include <QList>
#include <QString>

class UserDefaults;

// The client of the upscale service, and the keeper of the history it produces: the two image
// files of each pair in the documents directory and the list of pairs in the user defaults.
class ImageUpscalerService {
public:
    explicit ImageUpscalerService(UserDefaults &defaults);

    // Writes `image` as quality-1.0 JPEG to the documents directory under `fileName` and returns
    // the file's absolute path, or the empty text when it could not be encoded or written.
    QString saveImageToDocuments(const QImage &image, const QString &fileName) const;

    // The history, newest first; empty when nothing or nothing readable is stored.
    QList<ImagePairModel> loadImagePairs() const;

    // Appends `pair` to the stored history. An unreadable stored history is kept aside under
    // "imagePairs.unreadable.N" before the new list replaces it.
    void storeImagePair(const ImagePairModel &pair) const;

private:
    UserDefaults &m_defaults;
};
