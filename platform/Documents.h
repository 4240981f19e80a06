#pragma once

#include <QString>

namespace Documents {

// The app's own data folder (XDG data home / app name); tests point XDG_DATA_HOME elsewhere.
QString dataLocation();

// The "Documents" folder inside the data location, made when missing.
QString directory();

// The path that `fileName` has inside the documents directory.
QString filePath(const QString &fileName);

} // namespace Documents
