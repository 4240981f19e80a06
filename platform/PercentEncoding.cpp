/*
 * Turns percent-encoded text into a string and strings into query bytes, checking the escapes and
 * the UTF-8 of what they stand for.
 */
#include "PercentEncoding.h"

#include <QStringDecoder>

namespace {

// One hexadecimal digit's value in either case, or -1 for any other character.
int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

} // namespace

// Works on the UTF-8 bytes, so literal non-ASCII characters and escaped bytes can mix; a "+" stays
// a "+".
std::optional<QString> PercentEncoding::decoded(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '%') {
            bytes += utf8[i];
            continue;
        }
        // A "%" needs two more bytes after it: "%4" at the end fails, while "%41" becomes 4 * 16 +
        // 1 = 65.
        if (i + 2 >= utf8.size())
            return std::nullopt;
        const int high = hexValue(utf8[i + 1]);
        const int low = hexValue(utf8[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += char(high * 16 + low);
        i += 2;
    }
    // The stateless decoder judges the whole byte run at once, so an escape that splits a
    // character fails here.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return result;
}

// The second set keeps these reserved characters literal; letters, digits and "-._~" are never
// encoded anyway.
QByteArray PercentEncoding::encodedForQuery(const QString &text)
{
    return text.toUtf8().toPercentEncoding("!$&'()*+,/:;=?@", "");
}
