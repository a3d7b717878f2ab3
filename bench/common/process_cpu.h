#pragma once

#include <QtGlobal>

#include <optional>

// CPU time a process has used, read from /proc/<pid>/stat: its own user and
// system time plus that of the children it has reaped.
struct CpuTime {
    double seconds = 0;
};

std::optional<CpuTime> processCpuTime(qint64 pid);
// The peak resident set (VmHWM) of a running process, in MiB.
std::optional<double> peakRssMiB(qint64 pid);
