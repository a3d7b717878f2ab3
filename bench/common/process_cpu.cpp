/*
 * Reads a process's CPU time and peak memory from Linux's /proc and ends child processes. Both
 * readings need the process to be there still, so take them before endChild(); otherwise they
 * return nullopt.
 */
#include "process_cpu.h"

#include <QFile>
#include <QList>

#include <unistd.h>

std::optional<CpuTime> processCpuTime(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = f.readAll();
    // The command name may hold blanks; the fields start after its ")".
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Skipping ") " puts field 3 of the line at index 0, so field 14 is at index 14 - 3 = 11.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // utime, stime, cutime, cstime are fields 14-17 of the line, 12-15 here.
    constexpr int kUtime = 11;
    constexpr int kFieldsNeeded = kUtime + 4;
    if (fields.size() < kFieldsNeeded)
        return std::nullopt;
    double ticks = 0;
    for (int i = kUtime; i < kUtime + 4; ++i)
        ticks += fields.at(i).toDouble();
    // The kernel counts in clock ticks: at 100 per second, 250 ticks are 2.5 s.
    return CpuTime{ticks / double(::sysconf(_SC_CLK_TCK))};
}

std::optional<double> peakRssMiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr double kKiBPerMiB = 1024;
    // "VmHWM:   20480 kB" is cut to "20480 kB", then to 20480, and gives 20 MiB.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / kKiBPerMiB;
    return std::nullopt;
}

void endChild(QProcess &process)
{
    constexpr int kStopLimitMs = 3000;
    process.terminate();
    if (!process.waitForFinished(kStopLimitMs)) {
        process.kill();
        process.waitForFinished();
    }
}
