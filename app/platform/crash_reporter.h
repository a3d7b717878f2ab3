#pragma once

#include <QString>

namespace qx {

// Crash reporting as the application uses it: errors with their stack
// trace, fatal or not. Only platforms with crash reporting (iOS, Android,
// macOS) install one, at start; elsewhere there is none and nothing is
// recorded.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void recordError(const QString &error, const QString &stack, bool fatal) = 0;
};

CrashReporter *crashReporter();                 // none unless installed
void setCrashReporter(CrashReporter *reporter); // not owned

// The calling thread's stack, one frame a line, without the frames of this
// function and the `skip` frames above it.
QString currentStackTrace(int skip = 0);

} // namespace qx
