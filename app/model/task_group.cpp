#include "task_group.h"

#include "logger/logger.h"
#include "platform/crash_reporter.h"

namespace qx {

namespace {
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

} // namespace qx
