/*
 * Parses multipart/form-data uploads. formDataBoundary reads the boundary from the Content-Type
 * via parseHeaderValue. parseFormData then walks the body from delimiter to delimiter with
 * findDelimiter. It splits each part at its first blank line into a header block, read by
 * readPartHeaders, and a body that ends at the CRLF before the next delimiter. Any malformed piece
 * ends the whole parse with an error and no parts.
 */
#include "MultipartFormData.h"

namespace {

constexpr QByteArrayView crlf("\r\n");
// Boundaries of 1 to 70 bytes are accepted.
constexpr qsizetype longestBoundary = 70;

// A header value split at its semicolons, e.g. `form-data; name="image"`. Parameter names are
// lower-cased because they are case-insensitive; values keep their case.
struct HeaderValue {
    QByteArray value;
    QList<std::pair<QByteArray, QByteArray>> parameters;

    // Callers pass lower-case names, matching the stored keys; the first of duplicate parameters
    // wins.
    std::optional<QByteArray> parameter(QByteArrayView name) const
    {
        for (const auto &[key, parameterValue] : parameters) {
            if (key == name)
                return parameterValue;
        }
        return std::nullopt;
    }
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads a quoted-string starting at text[pos] (the opening quote); advances pos past the closing
// quote. Nothing when the quote never closes.
std::optional<QByteArray> readQuoted(QByteArrayView text, qsizetype &pos)
{
    QByteArray value;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return value;
        }
        // A backslash takes the next byte as it is: "a\"b" yields a"b.
        if (c == '\\' && pos + 1 < text.size())
            ++pos;
        value.append(text[pos]);
    }
    return std::nullopt;
}

std::optional<HeaderValue> parseHeaderValue(QByteArrayView text)
{
    qsizetype pos = text.indexOf(';');
    HeaderValue result;
    // For `form-data; name="image"; filename="x.jpg"` the value is form-data and the parameters
    // are name=image and filename=x.jpg.
    result.value = text.first(pos < 0 ? text.size() : pos).trimmed().toByteArray();
    while (pos >= 0 && pos < text.size()) {
        // Runs of semicolons and blanks are skipped, so a trailing or doubled semicolon is
        // accepted.
        while (pos < text.size() && (text[pos] == ';' || isBlank(text[pos])))
            ++pos;
        if (pos == text.size())
            break;
        const qsizetype equals = text.indexOf('=', pos);
        // A parameter without '=' makes the whole value unusable.
        if (equals < 0)
            return std::nullopt;
        const QByteArray name = text.sliced(pos, equals - pos).trimmed().toByteArray().toLower();
        pos = equals + 1;
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        QByteArray value;
        // A quoted value may hold semicolons; an unquoted one runs to the next semicolon and is
        // trimmed.
        if (pos < text.size() && text[pos] == '"') {
            auto quoted = readQuoted(text, pos);
            if (!quoted)
                return std::nullopt;
            value = *quoted;
        } else {
            const qsizetype end = text.indexOf(';', pos);
            value = text.sliced(pos, (end < 0 ? text.size() : end) - pos).trimmed().toByteArray();
            pos = end < 0 ? text.size() : end;
        }
        // An empty parameter name, as in "; =x", is rejected.
        if (name.isEmpty())
            return std::nullopt;
        result.parameters.append({name, value});
    }
    return result;
}

// Where one delimiter line starts (including the CRLF that belongs to it) and where the text
// after it starts.
struct Delimiter {
    qsizetype start = 0;
    qsizetype next = 0;
    bool closes = false;
};

// Finds the next "--boundary" that begins a line at or after `from` and is followed by the end of
// that line or by "--". A body may contain the boundary text in other places; those are not
// delimiters and are skipped.
std::optional<Delimiter> findDelimiter(QByteArrayView body, QByteArrayView dashBoundary,
                                       qsizetype from)
{
    for (qsizetype at = body.indexOf(dashBoundary, from); at >= 0;
         at = body.indexOf(dashBoundary, at + 1)) {
        // The CRLF before the boundary must lie at or after `from`, so a CRLF already used by the
        // previous part's headers never counts.
        const bool startsLine = at == 0 || (at - 2 >= from && body.sliced(at - 2, 2) == crlf);
        if (!startsLine)
            continue;
        // The delimiter starts at its CRLF, so a part's body leaves out the line break before it:
        // "data\r\n--b" ends the body at data.
        const qsizetype start = at == 0 ? 0 : at - 2;
        qsizetype pos = at + dashBoundary.size();
        // A "--" right after the boundary closes the body; whatever follows is ignored.
        if (body.sliced(pos).startsWith("--"))
            return Delimiter{start, pos + 2, true};
        // Blanks may pad the line before its CRLF. Any other byte, as in "--bX", means this is no
        // delimiter and the search goes on.
        while (pos < body.size() && isBlank(body[pos]))
            ++pos;
        if (body.sliced(pos).startsWith(crlf))
            return Delimiter{start, pos + 2, false};
    }
    return std::nullopt;
}

ParsedFormData failure(QString error)
{
    return ParsedFormData{{}, std::move(error)};
}

// Fills a part from its header block; returns why the headers are unusable, or an empty string.
QString readPartHeaders(QByteArrayView block, FormDataPart &part)
{
    std::optional<HeaderValue> disposition;
    // The last line has no CRLF, since the block ends before the blank line.
    for (qsizetype pos = 0; pos < block.size();) {
        qsizetype end = block.indexOf(crlf, pos);
        if (end < 0)
            end = block.size();
        const QByteArrayView line = block.sliced(pos, end - pos);
        pos = end + crlf.size();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return QStringLiteral("part header line without a name");
        const QByteArray name = line.first(colon).trimmed().toByteArray();
        const QByteArray value = line.sliced(colon + 1).trimmed().toByteArray();
        part.headers.append({name, value});
        if (name.compare("Content-Disposition", Qt::CaseInsensitive) == 0) {
            disposition = parseHeaderValue(value);
            // The type is compared without case; a later Content-Disposition replaces an earlier
            // one.
            if (!disposition || disposition->value.compare("form-data", Qt::CaseInsensitive) != 0)
                return QStringLiteral("part Content-Disposition is not form-data");
        } else if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            part.contentType = value;
        }
    }
    if (!disposition)
        return QStringLiteral("part without Content-Disposition");
    part.name = disposition->parameter("name").value_or(QByteArray());
    if (part.name.isEmpty())
        return QStringLiteral("part without a name");
    // filename is optional: nothing when absent, an empty array when given as empty quotes.
    part.fileName = disposition->parameter("filename");
    return {};
}

} // namespace

std::optional<QByteArray> formDataBoundary(QByteArrayView contentType)
{
    const auto header = parseHeaderValue(contentType);
    // E.g. `multipart/form-data; boundary=XyZ` gives XyZ; another type, or a missing, empty or
    // overlong boundary, gives nothing.
    if (!header || header->value.compare("multipart/form-data", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    auto boundary = header->parameter("boundary");
    if (!boundary || boundary->isEmpty() || boundary->size() > longestBoundary)
        return std::nullopt;
    return boundary;
}

ParsedFormData parseFormData(QByteArrayView contentType, QByteArrayView body)
{
    const auto boundary = formDataBoundary(contentType);
    if (!boundary)
        return failure(QStringLiteral("Content-Type is not multipart/form-data with a boundary"));
    const QByteArray dashBoundary = "--" + *boundary;

    // Text before the first delimiter line is skipped.
    auto delimiter = findDelimiter(body, dashBoundary, 0);
    if (!delimiter)
        return failure(QStringLiteral("body has no boundary"));

    ParsedFormData result;
    // A body whose first delimiter already closes has no parts and fails below.
    while (!delimiter->closes) {
        const qsizetype headersStart = delimiter->next;
        qsizetype bodyStart = 0;
        QByteArrayView headerBlock;
        // A CRLF straight after the delimiter line means an empty header block, which
        // readPartHeaders rejects.
        if (body.sliced(headersStart).startsWith(crlf)) {
            bodyStart = headersStart + crlf.size();
        } else {
            const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
            if (headersEnd < 0)
                return failure(QStringLiteral("part headers never end"));
            headerBlock = body.sliced(headersStart, headersEnd - headersStart);
            bodyStart = headersEnd + 4;
        }

        FormDataPart part;
        if (QString error = readPartHeaders(headerBlock, part); !error.isEmpty())
            return failure(std::move(error));

        // Boundary text inside a body is passed over unless it starts a line and ends as a
        // delimiter would.
        delimiter = findDelimiter(body, dashBoundary, bodyStart);
        if (!delimiter)
            return failure(QStringLiteral("body has no closing boundary"));
        part.body = body.sliced(bodyStart, delimiter->start - bodyStart).toByteArray();
        result.parts.append(std::move(part));
    }
    if (result.parts.isEmpty())
        return failure(QStringLiteral("body has no parts"));
    return result;
}
