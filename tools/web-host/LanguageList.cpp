/*
 * Builds the bodies a language-list host answers with, one per LanguageListAnswer mode, and maps
 * the modes to and from their command-line spellings. One table drives both fromString() and
 * spellings(), so a mode added there is both accepted and listed. The normal body is built with
 * Qt's JSON classes, while the odd and huge ones are written as text.
 */
#include "LanguageList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The size 9 must equal the number of entries; spellings() lists them in this order.
const std::array<std::pair<LanguageListAnswer, QStringView>, 9> names = {{
    {LanguageListAnswer::Normal, u"normal"},
    {LanguageListAnswer::NoAnswer, u"no-answer"},
    {LanguageListAnswer::Status500, u"status500"},
    {LanguageListAnswer::NotJson, u"not-json"},
    {LanguageListAnswer::JsonArray, u"json-array"},
    {LanguageListAnswer::NoLanguages, u"no-languages"},
    {LanguageListAnswer::LanguagesOtherShape, u"languages-other-shape"},
    {LanguageListAnswer::OddValues, u"odd-values"},
    {LanguageListAnswer::Huge, u"huge"},
}};

// The codes as the list host writes them: Chinese with its region, Hebrew under its old code.
QJsonArray languages()
{
    // The declared size 15 must match the entries, and the resulting JSON array keeps this order.
    const std::array<std::pair<const char16_t *, const char16_t *>, 15> list = {{
        {u"en", u"English"},
        {u"fr", u"Français"},
        {u"de", u"Deutsch"},
        {u"es", u"Español"},
        {u"pt-BR", u"Português (Brasil)"},
        {u"it", u"Italiano"},
        {u"ru", u"Русский"},
        {u"tr", u"Türkçe"},
        {u"ar", u"العربية"},
        {u"iw", u"עברית"},
        {u"hi", u"हिन्दी"},
        {u"ja", u"日本語"},
        {u"ko", u"한국어"},
        {u"zh-CN", u"简体中文"},
        {u"zh-TW", u"繁體中文"},
    }};
    QJsonArray array;
    for (const auto &[code, name] : list)
        array.append(QJsonObject{{u"code"_s, QString::fromUtf16(code)},
                                 {u"name"_s, QString::fromUtf16(name)}});
    return array;
}

QJsonObject normalAnswer()
{
    // QJsonObject keeps its keys sorted, so the compact body lists them alphabetically rather than
    // in the order written here.
    return {
        {u"languages"_s, languages()},
        {u"indtroductory"_s, true},
        {u"onboarding"_s, true},
        {u"coursesSupported"_s, QJsonArray{u"en"_s, u"fr"_s, u"de"_s, u"es"_s}},
        {u"yogaSupported"_s, QJsonArray{u"en"_s, u"zh-CN"_s}},
    };
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray hugeAnswer()
{
    // Written as text: a QJsonArray of this size would take far longer to build than to send.
    QByteArray body = R"({"onboarding":true,"languages":[)";
    // Each entry takes 41 to 51 bytes, e.g. {"code":"x-7","name":"Language number 7"} is 41, so
    // the whole body comes to roughly ten megabytes.
    constexpr int entries = 200'000;
    for (int i = 0; i < entries; ++i) {
        // The comma goes before every entry but the first, so no trailing comma breaks the JSON.
        if (i > 0)
            body += ',';
        body += R"({"code":"x-)" + QByteArray::number(i) + R"(","name":"Language number )" +
                QByteArray::number(i) + R"("})";
    }
    body += "]}";
    return body;
}

} // namespace

// Matches exact, case-sensitive spellings only, so "Normal" or " normal" gives no value.
std::optional<LanguageListAnswer> LanguageList::fromString(QStringView text)
{
    for (const auto &[answer, name] : names) {
        if (text == name)
            return answer;
    }
    return std::nullopt;
}

QString LanguageList::spellings()
{
    QStringList all;
    for (const auto &entry : names)
        all.append(entry.second.toString());
    return all.join(u", "_s);
}

QByteArray LanguageList::jsonBody(LanguageListAnswer answer)
{
    switch (answer) {
    case LanguageListAnswer::Normal:
        return compact(normalAnswer());
    // A top-level array of the language objects, with no surrounding object.
    case LanguageListAnswer::JsonArray:
        return QJsonDocument(languages()).toJson(QJsonDocument::Compact);
    case LanguageListAnswer::NoLanguages:
        return R"({"indtroductory":false,"onboarding":true})";
    case LanguageListAnswer::LanguagesOtherShape:
        return R"({"languages":{"en":"English","fr":"Français"},"onboarding":true})";
    case LanguageListAnswer::OddValues:
        // Written as text, so that the nulls and numbers go out exactly as written here.
        return QByteArray(
            R"({"languages":[{"code":"en","name":"English"},{"code":"fr","name":null},)"
            R"({"code":null,"name":"No code"},{"code":"he","name":"\u200Fעברית\u200E"},)"
            R"({"code":"fr","name":"<b>Français</b> <script>alert(1)</script>"},)"
            R"({"code":"ar","name":"&lt;i&gt;العربية&amp;"}],)"
            R"("onboarding":null,"indtroductory":true,"version":1.25,"ratio":-0.5e-7,)"
            R"("coursesSupported":["en",null,"fr"],"yogaSupported":null,)"
            R"("limits":{"max":1e300,"min":null}})");
    case LanguageListAnswer::Huge:
        return hugeAnswer();
    // These three modes get an empty body from here.
    case LanguageListAnswer::NoAnswer:
    case LanguageListAnswer::Status500:
    case LanguageListAnswer::NotJson:
        break;
    }
    return {};
}
