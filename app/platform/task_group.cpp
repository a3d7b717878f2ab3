#include "task_group.h"

#include "logger/logger.h"
#include "platform/crash_reporter.h"

#include <QScopeGuard>

namespace qx {

namespace {
int g_running = 0;

// Nobody waits for the task, so its failure ends here: logged, and where
// crash reporting runs, recorded as fatal with the stack it surfaced on.
void uncaught(const QString &label, const QString &what)
{
    logger().warning(QVariantList{label, what});
    if (CrashReporter *reporter = crashReporter())
        reporter->recordError(label + QStringLiteral(": ") + what, currentStackTrace(1), true);
}

QCoro::Task<> runDetached(QString label, QCoro::Task<> task)
{
    ++g_running;
    const auto ended = qScopeGuard([] { --g_running; });
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        uncaught(label, QString::fromUtf8(e.what()));
    } catch (...) {
        uncaught(label, QStringLiteral("unknown failure"));
    }
}
} // namespace

void detach(QString label, QCoro::Task<> task) { runDetached(std::move(label), std::move(task)); }

int detachedRunning() { return g_running; }

} // namespace qx
