/*
 * Reads this process's memory figures from the kB values in /proc/self/status and converts them to
 * MiB, giving 0 when the file or key is missing. The peak is reset by writing "5" to clear_refs.
 */
#include "ResidentMemory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace {

double statusValue(const QString &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = key.toLatin1() + QByteArray(":");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

} // namespace

double residentMiB()
{
    return statusValue(QStringLiteral("VmRSS"));
}

double peakResidentMiB()
{
    return statusValue(QStringLiteral("VmHWM"));
}

bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
