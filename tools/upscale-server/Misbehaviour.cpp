#include "Misbehaviour.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

using Mode = Misbehaviour::Mode;

constexpr QStringView delayPrefix = u"delay=";

constexpr std::array<std::pair<QStringView, Mode>, 10> namedModes{{
    {u"none", Mode::None},
    {u"status500", Mode::Status500},
    {u"empty-body", Mode::EmptyBody},
    {u"not-utf8", Mode::NotUtf8},
    {u"not-json", Mode::NotJson},
    {u"json-array", Mode::JsonArray},
    {u"result-url-number", Mode::ResultUrlNumber},
    {u"result-not-image", Mode::ResultNotImage},
    {u"truncated-result", Mode::TruncatedResult},
    {u"huge-dimensions", Mode::HugeDimensions},
}};

} // namespace

std::optional<Misbehaviour> Misbehaviour::fromString(QStringView text)
{
    if (text.startsWith(delayPrefix)) {
        bool ok = false;
        const qint64 milliseconds = text.sliced(delayPrefix.size()).toLongLong(&ok);
        if (!ok || milliseconds < 0)
            return std::nullopt;
        return Misbehaviour{Mode::Delay, std::chrono::milliseconds(milliseconds)};
    }
    for (const auto &[name, mode] : namedModes) {
        if (text == name)
            return Misbehaviour{mode};
    }
    return std::nullopt;
}

QString Misbehaviour::spellings()
{
    QStringList names;
    for (const auto &[name, mode] : namedModes)
        names.append(name.toString());
    names.insert(1, delayPrefix + QStringLiteral("MS"));
    return names.join(QStringLiteral(", "));
}
