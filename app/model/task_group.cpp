#include "task_group.h"

#include "logger/logger.h"

namespace qx {

namespace {
QCoro::Task<> runDetached(QString label, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        logger().warning(QVariantList{label, QString::fromUtf8(e.what())});
    } catch (...) {
        logger().warning(QVariantList{label, QStringLiteral("unknown failure")});
    }
}
} // namespace

void detach(QString label, QCoro::Task<> task) { runDetached(std::move(label), std::move(task)); }

} // namespace qx
