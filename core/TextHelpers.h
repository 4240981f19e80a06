#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The translation of `key` with every "&quot" removed first, percent-decoded; the cleaned key
// itself when the translation holds a bad percent sequence.
QString localizedText(const QString &key);

// The JSON object in `json`, or the line that says why there is none.
struct JsonDictionaryReading {
    std::optional<QVariantMap> dictionary;
    QString failureLine;
};
JsonDictionaryReading readJsonDictionary(const QString &json);

// The JSON object in `json` as a dictionary. Prints "bad json" when the text holds another JSON
// value, or the parser's error when it is no JSON; none in both cases.
std::optional<QVariantMap> jsonDictionary(const QString &json);
