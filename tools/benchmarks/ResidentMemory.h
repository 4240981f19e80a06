#pragma once

// This process's resident memory now and at its peak, in MiB, from /proc/self/status.
double residentMiB();
double peakResidentMiB();
// Starts counting the peak afresh from the memory resident now; false when the kernel refuses.
bool resetPeakResident();
