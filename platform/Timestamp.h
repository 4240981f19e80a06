#pragma once

#include <QDateTime>

// A moment as seconds since 2001-01-01 00:00:00 UTC, kept as a double so that sub-millisecond
// precision written by other implementations survives a load and a store.
struct Timestamp {
    double secondsSinceReferenceDate = 0;

    static constexpr double referenceDateUnixSeconds = 978307200.0;

    static Timestamp now();
    static Timestamp fromDateTime(const QDateTime &moment);
    QDateTime toDateTime() const;

    friend bool operator==(const Timestamp &, const Timestamp &) = default;
};
