/*
 * Writes a QJsonValue as compact JSON bytes. append recurses through arrays and objects, hands
 * strings to appendString and numbers to appendNumber, and reports false as soon as any number is
 * non-finite. encode turns that false into no data, so a half-written buffer is never returned.
 * Strings are escaped byte by byte over their UTF-8 form.
 */
#include "JsonEncoding.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cmath>

namespace {

void appendString(QByteArray &out, const QString &text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += '"';
    // Iterating the UTF-8 bytes keeps multi-byte characters intact: each of their bytes is 0x80 or
    // above, so it reaches the default branch and is copied unchanged.
    for (const char byte : text.toUtf8()) {
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(byte) < 0x20) {
                out += "\\u00";
                out += hexDigits[(byte >> 4) & 0xF];
                out += hexDigits[byte & 0xF];
            } else {
                out += byte;
            }
        }
    }
    out += '"';
}

bool appendNumber(QByteArray &out, double number)
{
    if (!std::isfinite(number))
        return false;
    char buffer[32];
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // for example 0.1 as 0.1 and 100 as 100.
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), number);
    out.append(buffer, result.ptr - buffer);
    return true;
}

bool append(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        return true;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return true;
    case QJsonValue::Double:
        return appendNumber(out, value.toDouble());
    case QJsonValue::String:
        appendString(out, value.toString());
        return true;
    case QJsonValue::Array: {
        out += '[';
        bool first = true;
        for (const QJsonValue &element : value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            if (!append(out, element))
                return false;
        }
        out += ']';
        return true;
    }
    case QJsonValue::Object: {
        out += '{';
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it != object.begin())
                out += ',';
            appendString(out, it.key());
            out += ':';
            if (!append(out, it.value()))
                return false;
        }
        out += '}';
        return true;
    }
    }
    return false;
}

} // namespace

std::optional<QByteArray> JsonEncoding::encode(const QJsonValue &value)
{
    QByteArray out;
    if (!append(out, value))
        return std::nullopt;
    return out;
}
