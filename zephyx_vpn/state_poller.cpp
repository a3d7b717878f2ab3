/*
 * Polls the tunnel state in one detached coroutine, steered by flags and a single-shot timer.
 * request() and stop() set the flags and, if the loop is waiting, restart the timer with no delay
 * so that it wakes and reads them.
 */
#include "state_poller.h"

#include "logger/logger.h"
#include "platform/task_group.h"

#include <QCoroSignal>
#include <QPointer>

#include <optional>

namespace zephyx {

namespace {
bool changing(ZephyxVpnState state)
{
    return state == ZephyxVpnState::connecting || state == ZephyxVpnState::disconnecting;
}
} // namespace

StatePoller::StatePoller(Query query, Sink sink, std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_query(std::move(query))
    , m_sink(std::move(sink))
    , m_interval(interval)
{
    m_wait.setSingleShot(true);
}

void StatePoller::request()
{
    // Lifts an earlier stop(), so a chain still in its query goes on and delivers its answer.
    m_stopped = false;
    if (m_running) {
        m_again = true;
        if (m_wait.isActive())
            m_wait.start(0);
        return;
    }
    qx::detach(QStringLiteral("state poll"), chain());
}

void StatePoller::stop()
{
    m_stopped = true;
    if (m_wait.isActive())
        m_wait.start(0);
}

QCoro::Task<> StatePoller::chain()
{
    QPointer<StatePoller> self(this);
    m_running = true;
    for (;;) {
        // Cleared before the query, so that a request made during it is still seen afterwards.
        m_again = false;
        std::optional<ZephyxVpnState> state;
        try {
            state = co_await m_query();
        } catch (const std::exception &e) {
            qx::logger().error(QVariantList{QStringLiteral("state query failed"), QString::fromUtf8(e.what())});
        }
        // The poller may be gone after an await, so no member is touched before this check.
        if (!self)
            co_return;
        // A failed query leaves state empty and ends the chain; a later request() starts a new
        // one.
        if (!state || m_stopped)
            break;
        m_sink(*state);
        if (m_again)
            continue;
        if (!changing(*state))
            break;
        // (Not sleepFor: a request has to be able to end the wait.)
        m_wait.start(m_interval);
        co_await qCoro(&m_wait, &QTimer::timeout);
        if (!self)
            co_return;
        if (m_stopped)
            break;
    }
    m_running = false;
}

} // namespace zephyx
