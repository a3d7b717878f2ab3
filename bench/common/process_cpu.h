#pragma once

#include <QProcess>
#include <QtGlobal>

#include <optional>

// CPU time a process has used, read from /proc/<pid>/stat: its own user and
// system time plus that of the children it has reaped.
struct CpuTime {
    double seconds = 0;
};

std::optional<CpuTime> processCpuTime(qint64 pid);
// Ends a child: asks it to stop, and kills it when it has not within 3 s.
void endChild(QProcess &process);
// The peak resident set (VmHWM) of a running process, in MiB.
std::optional<double> peakRssMiB(qint64 pid);
