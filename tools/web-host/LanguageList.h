#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// What the web host answers at "/VTR/grid.php", the language list: a realistic list, or one of the
// ways a real host may answer badly, so that the app can be tested against each.
enum class LanguageListAnswer {
    Normal,              // the list, with "onboarding", "indtroductory" and the supported lists
    NoAnswer,            // takes the request and never answers
    Status500,           // status 500 with a plain-text body
    NotJson,             // status 200, "<html>busy</html>"
    JsonArray,           // status 200, a JSON array of languages instead of an object
    NoLanguages,         // an object without "languages"
    LanguagesOtherShape, // "languages" as an object of code to name
    OddValues,           // nulls, real numbers, markup and right-to-left marks in names, a
                         // duplicate code
    Huge,                // a list of about 10 MB
};

namespace LanguageList {

// The command-line spelling: "normal", "no-answer", "status500", "not-json", "json-array",
// "no-languages", "languages-other-shape", "odd-values", "huge".
std::optional<LanguageListAnswer> fromString(QStringView text);
QString spellings();

// The body of the answer (status 200, JSON) for the answers that have one of that kind.
QByteArray jsonBody(LanguageListAnswer answer);

} // namespace LanguageList
