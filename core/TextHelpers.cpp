#include "TextHelpers.h"

#include "Bundle.h"
#include "Console.h"
#include "PercentEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString localizedText(const QString &key)
{
    QString cleanKey = key;
    cleanKey.remove(QStringLiteral("&quot"));
    return PercentEncoding::decoded(Bundle::localizedString(cleanKey)).value_or(cleanKey);
}

std::optional<QVariantMap> jsonDictionary(const QString &json)
{
    // Qt parses only an object or an array at the top; wrapping the text in an array lets a
    // lone string or number through as well, as the reader must accept any top-level value.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + json.toUtf8() + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        Console::print(error.error != QJsonParseError::NoError
                           ? error.errorString()
                           : QStringLiteral("more than one JSON value at the top level"));
        return std::nullopt;
    }
    const QJsonValue value = document.array().first();
    if (!value.isObject()) {
        Console::print(QStringLiteral("bad json"));
        return std::nullopt;
    }
    return value.toObject().toVariantMap();
}
