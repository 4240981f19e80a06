#pragma once

#include <QColor>
#include <QStringView>

#include <optional>

namespace Color {

// Skips "#" characters, reads one hexadecimal number (0 when there is none) and takes its low 24
// bits as red, green and blue; opaque. Eight digits give the colour of the last six.
QColor fromHex(QStringView text);

} // namespace Color

namespace UIColor {

// "#RRGGBB" (opaque) or "#RRGGBBAA"; none for any other shape or when no number can be read.
std::optional<QColor> fromHex(QStringView text);

} // namespace UIColor
