#include "Console.h"

#include <QMutex>

#include <cstdio>

namespace {
QMutex sinkMutex;
Console::Sink currentSink;
} // namespace

void Console::print(const QString &line)
{
    QMutexLocker locker(&sinkMutex);
    if (currentSink) {
        currentSink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void Console::print(const QString &first, const QString &second)
{
    print(first + QLatin1Char(' ') + second);
}

Console::Sink Console::setSink(Sink sink)
{
    QMutexLocker locker(&sinkMutex);
    std::swap(currentSink, sink);
    return sink;
}
