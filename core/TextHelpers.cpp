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

JsonDictionaryReading readJsonDictionary(const QString &json)
{
    // Qt parses only an object or an array at the top; wrapping the text in an array lets a
    // lone string or number through as well, as the reader must accept any top-level value.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + json.toUtf8() + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return {std::nullopt, error.error != QJsonParseError::NoError
                                  ? error.errorString()
                                  : QStringLiteral("more than one JSON value at the top level")};
    }
    const QJsonValue value = document.array().first();
    if (!value.isObject())
        return {std::nullopt, QStringLiteral("bad json")};
    return {value.toObject().toVariantMap(), QString()};
}

std::optional<QVariantMap> jsonDictionary(const QString &json)
{
    JsonDictionaryReading reading = readJsonDictionary(json);
    if (!reading.dictionary)
        Console::print(reading.failureLine);
    return std::move(reading.dictionary);
}
