/*
 * Maps the symbol and asset names that screens use to SVG paths among the embedded resources, by a
 * linear search of two fixed tables. names() lists the same tables in their order, so every listed
 * name has a non-empty path.
 */
#include "ImageCatalog.h"

#include <array>
#include <utility>

namespace {
// Each SF Symbol the screens use, and the Bootstrap Icons picture that stands for it.
constexpr std::array<std::pair<const char *, const char *>, 13> symbols = {{
    {"circle", "circle"},
    {"circle.circle.fill", "record-circle-fill"},
    {"doc.on.doc", "files"},
    {"envelope", "envelope"},
    {"hexagon", "hexagon"},
    {"lock.doc", "file-earmark-lock"},
    {"paperplane", "send"},
    {"pencil", "pencil"},
    {"square.and.arrow.down", "box-arrow-in-down"},
    {"star", "star"},
    {"trash", "trash"},
    {"wand.and.stars", "magic"},
    {"xmark.square", "x-square"},
}};

constexpr std::array<const char *, 6> assets = {
    "bgImage",          "image-placeholder", "undraw-empty",
    "upscale-tab-Icon", "history-tab-Icon",  "settings-tab-Icon",
};
} // namespace

QString SFSymbols::resourcePath(const QString &systemName)
{
    // Compared exactly, case included, e.g. "paperplane" gives ":/Brisvale/Symbols/send.svg", and
    // an unlisted name gives an empty string.
    for (const auto &[name, file] : symbols)
        if (systemName == QLatin1String(name))
            return QStringLiteral(":/Brisvale/Symbols/") + QLatin1String(file) +
                   QStringLiteral(".svg");
    return {};
}

QStringList SFSymbols::names()
{
    QStringList names;
    // The names come in table order, which is alphabetical for the symbols.
    for (const auto &symbol : symbols)
        names.append(QLatin1String(symbol.first));
    return names;
}

QString AssetCatalog::resourcePath(const QString &name)
{
    for (const char *asset : assets)
        if (name == QLatin1String(asset))
            return QStringLiteral(":/Brisvale/Assets/") + name + QStringLiteral(".svg");
    return {};
}

QStringList AssetCatalog::names()
{
    QStringList names;
    for (const char *asset : assets)
        names.append(QLatin1String(asset));
    return names;
}
