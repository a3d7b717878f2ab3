/*
 * Holds the installed crash reporter as a bare pointer and turns the calling thread's stack into
 * numbered text lines.
 */
#include "crash_reporter.h"

#include <QStringList>

#include <execinfo.h>

#include <cstdlib>

namespace qx {

namespace {
constexpr int kMaxFrames = 64;
CrashReporter *g_reporter = nullptr;
} // namespace

CrashReporter *crashReporter() { return g_reporter; }
void setCrashReporter(CrashReporter *reporter) { g_reporter = reporter; }

QString currentStackTrace(int skip)
{
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is this function, hence the 1; with a skip of 2 the first line shows frame 3,
    // numbered #0.
    for (int i = 1 + skip; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1 - skip).arg(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

} // namespace qx
