#pragma once

#include <sys/resource.h>

#include <ctime>

namespace CpuClock {

// CPU time used so far by every thread of this process, in milliseconds. Time spent waiting on
// the network or on another process does not count, and neither does a noisy neighbour.
inline double processMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The kernel's share of this process's CPU time so far, in milliseconds: copying sockets and
// files and handing out fresh pages cost the client too, but show only here. The kernel splits
// user from system time by sampling, so only sums over several rounds are worth reading.
inline double systemMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_stime.tv_usec) / 1e3;
}

} // namespace CpuClock
