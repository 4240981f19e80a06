#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <optional>

// Compact JSON as the phone platform's encoder writes it by default, so stored values stay
// byte-compatible with files written there: no whitespace, "/" escaped as "\/", numbers in their
// shortest round-trip form. Non-finite numbers cannot be encoded and give no data.
namespace JsonEncoding {

std::optional<QByteArray> encode(const QJsonValue &value);

} // namespace JsonEncoding
