#pragma once

#include <QString>

#include <optional>

namespace PercentEncoding {

// Decodes every "%XY" sequence; none when a "%" is not followed by two hexadecimal digits or the
// decoded bytes are not UTF-8.
std::optional<QString> decoded(const QString &text);

} // namespace PercentEncoding
