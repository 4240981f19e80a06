#pragma once

#include <QString>

#include <optional>

// A cold start of the real app (BrisvaleApp) to its first swapped frame, timed from the process
// that starts it: the benchmark program runs again as a copy of the app with `launchOption`.
namespace ColdStart {

inline constexpr char launchOption[] = "--launch";

// The launched copy: runs the app until its first frame has been swapped, tells the parent and
// quits.
int runLaunchedCopy(int argc, char **argv);

// Milliseconds from starting a copy of this program with `dataHome` as XDG_DATA_HOME to its
// first frame, as the parent sees it; none when it never came.
std::optional<double> time(const QString &dataHome);

} // namespace ColdStart
