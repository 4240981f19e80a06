/*
 * Turns the upscale server's misbehaviour text into a mode and lists the accepted spellings. Both
 * functions read the same two tables: timed modes matched by prefix with a millisecond count, and
 * named modes matched by whole text.
 */
#include "Misbehaviour.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

using Mode = Misbehaviour::Mode;

// Modes spelt with a number of milliseconds after the '='.
constexpr std::array<std::pair<QStringView, Mode>, 3> timedModes{{
    {u"delay=", Mode::Delay},
    {u"trickle-answer=", Mode::TrickleAnswer},
    {u"trickle-result=", Mode::TrickleResult},
}};

// With the three timed modes, these fifteen cover each Mode value once.
constexpr std::array<std::pair<QStringView, Mode>, 15> namedModes{{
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
    {u"oversize-result", Mode::OversizeResult},
    {u"oversize-answer", Mode::OversizeAnswer},
    {u"result-url-file", Mode::ResultUrlFile},
    {u"result-url-data", Mode::ResultUrlData},
    {u"redirect-to-file", Mode::RedirectToFile},
}};

} // namespace

std::optional<Misbehaviour> Misbehaviour::fromString(QStringView text)
{
    // Timed prefixes are tried first, so "delay=abc" fails instead of falling through to the
    // names.
    for (const auto &[prefix, mode] : timedModes) {
        if (!text.startsWith(prefix))
            continue;
        bool ok = false;
        // "delay=250" gives 250 ms; "delay=" and "delay=-5" give nothing.
        const qint64 milliseconds = text.sliced(prefix.size()).toLongLong(&ok);
        if (!ok || milliseconds < 0)
            return std::nullopt;
        return Misbehaviour{mode, std::chrono::milliseconds(milliseconds)};
    }
    for (const auto &[name, mode] : namedModes) {
        // Exact and case-sensitive: "None" is rejected.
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
    // Timed spellings go right after "none", giving "none, delay=MS, trickle-answer=MS,
    // trickle-result=MS, status500, ...".
    for (qsizetype i = 0; i < qsizetype(timedModes.size()); ++i)
        names.insert(1 + i, timedModes[size_t(i)].first + QStringLiteral("MS"));
    return names.join(QStringLiteral(", "));
}
