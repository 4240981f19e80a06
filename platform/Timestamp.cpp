/*
 * Converts between Timestamp seconds and the system clock or QDateTime; Unix second 978307200 is
 * Timestamp 0.
 */
#include "Timestamp.h"

#include <chrono>
#include <cmath>

Timestamp Timestamp::now()
{
    using namespace std::chrono;
    // The system clock read as fractional seconds keeps sub-millisecond parts.
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch());
    return {sinceEpoch.count() - referenceDateUnixSeconds};
}

Timestamp Timestamp::fromDateTime(const QDateTime &moment)
{
    // QDateTime carries milliseconds only, so finer precision cannot come from here.
    return {double(moment.toMSecsSinceEpoch()) / 1000.0 - referenceDateUnixSeconds};
}

QDateTime Timestamp::toDateTime() const
{
    // Timestamp 1.5 gives 978307201500 milliseconds; rounding to the nearest millisecond avoids
    // losing one to a fraction just below a whole value.
    const double unixMs = (secondsSinceReferenceDate + referenceDateUnixSeconds) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unixMs)), Qt::UTC);
}
