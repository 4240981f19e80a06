#pragma once

#include <QString>

#include <functional>

// Every diagnostic line of the app goes through here, so tests can read them in order.
namespace Console {

void print(const QString &line);

// Joins two items with one space, the way multi-item lines are written.
void print(const QString &first, const QString &second);

using Sink = std::function<void(const QString &line)>;

// Replaces standard output as the destination of printed lines; an empty sink restores it.
// Returns the sink that was installed before.
Sink setSink(Sink sink);

} // namespace Console
