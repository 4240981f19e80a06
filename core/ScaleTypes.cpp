/*
 * Maps the four scale cases to and from their raw texts, with equality and hashing both going
 * through the raw text so they agree.
 */
#include "ScaleTypes.h"

#include <QHashFunctions>

std::optional<ScaleTypes> ScaleTypes::fromRawValue(const QString &rawValue)
{
    // A linear search over the cases; "02" or " 2" give none.
    for (const ScaleTypes scale : allCases()) {
        if (scale.rawValue() == rawValue)
            return scale;
    }
    return std::nullopt;
}

QList<ScaleTypes> ScaleTypes::allCases()
{
    return {x2, x4, x8, x10};
}

QString ScaleTypes::rawValue() const
{
    switch (m_case) {
    case x2:
        return QStringLiteral("2");
    case x4:
        return QStringLiteral("4");
    case x8:
        return QStringLiteral("8");
    case x10:
        return QStringLiteral("10");
    }
    return {};
}

size_t qHash(const ScaleTypes &scale, size_t seed) noexcept
{
    // Hashing the raw text that operator== compares keeps equal values at equal hashes.
    return qHash(scale.rawValue(), seed);
}
