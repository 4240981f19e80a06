#pragma once

#include <QVariant>

#include <optional>

// QML has no optional values: an absent value is null, and a screen writes null (or leaves a
// property undefined) to clear one. These two conversions are the only place that says so.

// The value, or null when there is none.
template <typename T> QVariant variantFromOptional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

// The value a screen handed over, or none for null, undefined or a value that is no T.
template <typename T> std::optional<T> optionalFromVariant(const QVariant &value)
{
    if (value.isNull() || !value.canConvert<T>())
        return std::nullopt;
    return value.value<T>();
}
