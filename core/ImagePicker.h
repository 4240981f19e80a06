#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class AppData;

// The photo picker's decisions behind the platform file dialog: which files it offers, where it
// opens, and what a pick or a cancel does to the selected image. The dialog closes on
// dismissRequested().
class ImagePicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    explicit ImagePicker(AppData &appData, QObject *parent = nullptr);

    // One dialog filter with the file endings of JPEG, PNG, WebP, TIFF, BMP and GIF, in both
    // cases, since cameras write upper-case endings.
    static QStringList nameFilters();
    // The user's Pictures folder, or the home folder when there is none.
    static QUrl startFolder();

    // Prepares the picked file and makes it the selected image; a file that is no image of an
    // accepted type, or cannot be read, clears the selection. Closes the dialog either way.
    Q_INVOKABLE void pick(const QUrl &file);
    // Closes the dialog and leaves the selection as it is.
    Q_INVOKABLE void cancel();

signals:
    void dismissRequested();

private:
    AppData &m_appData;
};
