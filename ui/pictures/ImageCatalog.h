#pragma once

#include <QString>
#include <QStringList>

// Where the pictures that the screens name live among the embedded resources.
namespace SFSymbols {

// The icon drawn for an SF Symbol name; empty for a name that no screen uses.
QString resourcePath(const QString &systemName);
QStringList names();

} // namespace SFSymbols

namespace AssetCatalog {

// The picture of an asset name; empty for a name the catalogue does not hold.
QString resourcePath(const QString &name);
QStringList names();

} // namespace AssetCatalog
