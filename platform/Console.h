#pragma once

#include <QString>

#include <functional>

// Every diagnostic line of the app goes through here, so tests can read them in order.
namespace Console {

void print(const QString &line);

// Joins two items with one space, the way multi-item lines are written.
void print(const QString &first, const QString &second);

// `text` with every control character and line or paragraph separator written as an escape
// ("\n", "\r", "\t", "\u{7f}"), so that text that came from outside keeps to the line it is
// printed on and cannot make lines of its own.
QString escaped(const QString &text);

using Sink = std::function<void(const QString &line)>;

// Replaces standard output as the destination of printed lines; an empty sink restores it.
// Returns the sink that was installed before.
Sink setSink(Sink sink);

} // namespace Console
