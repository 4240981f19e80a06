#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

// How the benchmarks print what they measured.

// One line on the standard output, flushed at once: a run cut short, or watched through a pipe,
// still shows every line so far.
inline void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

inline QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The value at `fraction` of the way through the sorted values (0: the least, 0.5: the median,
// 1: the greatest), interpolated linearly between the two values on either side of the position
// fraction × (count − 1): the median of an even count is the mean of the middle two. An empty
// list gives 0.
inline double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const double position = std::clamp(fraction, 0.0, 1.0) * double(values.size() - 1);
    const auto below = qsizetype(std::floor(position));
    const qsizetype above = std::min(below + 1, values.size() - 1);
    return values[below] + (position - double(below)) * (values[above] - values[below]);
}

inline double median(const QList<double> &values)
{
    return percentile(values, 0.5);
}

// The percentiles of `values` at `fractions`, each written with `decimals` decimals, for one line.
inline QStringList percentiles(const QList<double> &values, std::initializer_list<double> fractions,
                               int decimals)
{
    QStringList texts;
    for (const double fraction : fractions)
        texts.append(number(percentile(values, fraction), decimals));
    return texts;
}
