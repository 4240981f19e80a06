#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace PercentEncoding {

// Decodes every "%XY" sequence; none when a "%" is not followed by two hexadecimal digits or the
// decoded bytes are not UTF-8.
std::optional<QString> decoded(const QString &text);

// The UTF-8 bytes of `text` with every byte outside the characters a URL query allows (letters,
// digits and "!$&'()*+,-./:;=?@_~") written as "%XY".
QByteArray encodedForQuery(const QString &text);

} // namespace PercentEncoding
