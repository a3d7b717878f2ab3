#pragma once

#include "state.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace zephyx {

// Follows the tunnel's state while it changes, one query at a time. request()
// starts a chain of queries when none runs; a chain hands every answer on and
// asks again after the interval while the tunnel is connecting or
// disconnecting. A request while a chain runs starts no second one: it makes
// the running chain ask again as soon as its current query has answered, or
// at once when it is waiting out the interval.
class StatePoller : public QObject {
    Q_OBJECT
public:
    using Query = std::function<QCoro::Task<ZephyxVpnState>()>;
    using Sink = std::function<void(ZephyxVpnState)>;

    StatePoller(Query query, Sink sink, std::chrono::milliseconds interval, QObject *parent = nullptr);

    void request();
    // The running chain hands on nothing more and ends after its current query.
    void stop();
    bool running() const { return m_running; }
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }

private:
    QCoro::Task<> chain();

    Query m_query;
    Sink m_sink;
    std::chrono::milliseconds m_interval;
    // The wait between queries; a request cuts it short.
    QTimer m_wait;
    bool m_running = false;
    bool m_again = false;
    bool m_stopped = false;
};

} // namespace zephyx
