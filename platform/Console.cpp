/*
 * Sends each diagnostic line either to an installed sink or to standard output under one mutex,
 * and escapes outside text for printing.
 */
#include "Console.h"

#include <QMutex>

#include <cstdio>

namespace {
QMutex sinkMutex;
Console::Sink currentSink;
} // namespace

void Console::print(const QString &line)
{
    // The lock is held while the sink runs, so lines from different threads reach it one at a
    // time.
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

QString Console::escaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar character : text) {
        // Surrogate halves are not control characters and pass through, so characters beyond the
        // Basic Multilingual Plane stay whole.
        const QChar::Category category = character.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line &&
            category != QChar::Separator_Paragraph) {
            result += character;
        } else if (character == u'\n') {
            result += QLatin1String("\\n");
        } else if (character == u'\r') {
            result += QLatin1String("\\r");
        } else if (character == u'\t') {
            result += QLatin1String("\\t");
        } else {
            result += QStringLiteral("\\u{%1}").arg(character.unicode(), 0, 16);
        }
    }
    return result;
}

Console::Sink Console::setSink(Sink sink)
{
    QMutexLocker locker(&sinkMutex);
    std::swap(currentSink, sink);
    return sink;
}
