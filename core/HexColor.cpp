/*
 * Turns hexadecimal colour text into a QColor in two ways: Color::fromHex reads as much as it can
 * and falls back to black, while UIColor::fromHex accepts only "#" followed by six or eight
 * characters and otherwise gives none. Both read the number through scanHex and build the colour
 * through rgba, which scales each byte to 0–1.
 */
#include "HexColor.h"

#include <limits>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads one hexadecimal number from the start of `text`, with an optional "0x" before its
// digits; a number too large for 64 bits reads as the largest value.
std::optional<quint64> scanHex(QStringView text)
{
    // The "0x" is skipped only when a digit follows, so "0x" alone reads as the single digit "0",
    // giving 0.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') &&
        hexDigit(text[2]) >= 0) {
        text = text.mid(2);
    }
    quint64 value = 0;
    qsizetype digits = 0;
    bool overflow = false;
    for (; digits < text.size(); ++digits) {
        const int digit = hexDigit(text[digits]);
        if (digit < 0)
            break;
        // A set top nibble would be shifted out; after sixteen digits a seventeenth sets this,
        // unless the leading digits were zeros.
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            overflow = true;
        value = (value << 4) | quint64(digit);
    }
    if (digits == 0)
        return std::nullopt;
    return overflow ? std::numeric_limits<quint64>::max() : value;
}

QColor rgba(quint64 red, quint64 green, quint64 blue, quint64 alpha)
{
    // Only the low byte of each argument counts, so callers pass shifted values unmasked: 0xFF8000
    // >> 8 is 0xFF80, whose byte 0x80 gives 128/255.
    return QColor::fromRgbF(float(red & 0xFF) / 255.0f, float(green & 0xFF) / 255.0f,
                            float(blue & 0xFF) / 255.0f, float(alpha & 0xFF) / 255.0f);
}

} // namespace

QColor Color::fromHex(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u'#')
        ++start;
    const quint64 value = scanHex(text.mid(start)).value_or(0);
    // For 0x11223344 this takes 0x22, 0x33 and 0x44, the last six digits.
    return rgba(value >> 16, value >> 8, value, 0xFF);
}

std::optional<QColor> UIColor::fromHex(QStringView text)
{
    if (!text.startsWith(u'#'))
        return std::nullopt;
    const QStringView rest = text.mid(1);
    if (rest.size() != 8 && rest.size() != 6)
        return std::nullopt;
    const std::optional<quint64> value = scanHex(rest.trimmed());
    if (!value)
        return std::nullopt;
    // The final two digits are the alpha: "#11223344" is opaque-less alpha 0x44.
    if (rest.size() == 8)
        return rgba(*value >> 24, *value >> 16, *value >> 8, *value);
    return rgba(*value >> 16, *value >> 8, *value, 0xFF);
}
