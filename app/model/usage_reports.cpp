// Fire-and-forget usage reports and analytics events.
#include "usage_reports.h"

#include "data_model.h"
#include "logger/logger.h"
#include "platform/analytics.h"
#include "platform/task_group.h"

namespace qx {

namespace {
// The client is taken by value: its state outlives the caller's copy.
QCoro::Task<> getAndForget(HttpClient client, QString path)
{
    // The answer is dropped unread, whatever its status. A failure is logged at debug level with
    // the path and ends here.
    try {
        co_await client.get(path);
    } catch (const std::exception &e) {
        logger().debug(QVariantList{QStringLiteral("usage report not sent"), path, QString::fromUtf8(e.what())});
    }
}
} // namespace

QCoro::Task<> usageReport(HttpClient base, QString path) { return getAndForget(std::move(base), std::move(path)); }

// Not a coroutine itself: the model is used only during this call, to build the client. The task
// then holds the client and the path, and no reference to the model.
QCoro::Task<> usageReport(DataModel &model, QString path) { return getAndForget(model.getDioBase(), std::move(path)); }

void sendUsageReport(HttpClient base, const QString &path)
{
    // The path is copied into the task's own argument, so the caller's string may go away at once.
    detach(QStringLiteral("usage report"), usageReport(std::move(base), path));
}

void sendUsageReport(DataModel &model, const QString &path) { sendUsageReport(model.getDioBase(), path); }

void logAnalyticsEvent(DataModel &model, const QString &name, const QVariantMap &parameters)
{
    // Without an observer the event is dropped silently.
    if (Analytics *analytics = model.analyticsObserver())
        analytics->logEvent(name, parameters);
}

} // namespace qx
