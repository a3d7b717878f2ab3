#pragma once

#include "latency_probe_transport.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

namespace qx {

// Measures the round-trip time to many IPv4 addresses at once: one ICMP echo
// request per address, all through one transport opened for the round, on
// the event loop without threads. Each address gets exactly one reply report
// and then one summary:
//   answered       replied({rttUs})            summarized({errors: []})
//   no answer      replied({error: TimedOut})  summarized({errors: [TimedOut]})
//   unreachable    replied({error: ...})       summarized({errors: [...]})
// finished() follows the last summary of a round (and comes on its own for a
// round with no addresses). An address given twice is
// probed once. Deleting the probe stops the round without further reports;
// from inside one of its own signals, delete it with deleteLater().
//
// The node list refresh uses it like this (one probe per refresh):
//   connect(probe, &LatencyProbe::replied, [](const PingReply &r) {
//       if (!r.error) node["pingms"] = r.rttUs / 1000; });
//   connect(probe, &LatencyProbe::summarized, [](const PingSummary &s) {
//       if (!s.errors.isEmpty()) node["pingms"] = -1; });
//   probe->start(addressesOfAllowedNodes);
class LatencyProbe : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReplyTimeout{1000};
    // Sends per event-loop turn; between turns the replies that arrived are
    // read, so the socket's receive queue never overflows.
    static constexpr int kSendBurst = 32;

    using TransportOpener =
        std::function<std::unique_ptr<EchoTransport>(PingMethod, std::chrono::milliseconds, QString *)>;

    explicit LatencyProbe(QObject *parent = nullptr);
    ~LatencyProbe() override;

    // Adds addresses to the current round, starting one when none runs.
    void start(const QList<QString> &addresses);
    bool isRunning() const { return m_running; }
    // The method of the open transport, once the round has opened one.
    std::optional<PingMethod> method() const;

    // For tests and special builds: the methods tried in order, the reply
    // time-out and how transports are opened.
    void setMethods(QList<PingMethod> methods) { m_methods = std::move(methods); }
    void setReplyTimeout(std::chrono::milliseconds timeout) { m_replyTimeout = timeout; }
    void setTransportOpener(TransportOpener opener) { m_opener = std::move(opener); }
    void setSendBurst(int burst) { m_sendBurst = std::max(1, burst); }

signals:
    void replied(const qx::PingReply &reply);
    void summarized(const qx::PingSummary &summary);
    void finished();

private:
    enum class State { Queued, InFlight, Done };
    struct Target {
        QString address;
        std::optional<Ipv4> ipv4;
        quint16 sequence = 0;
        State state = State::Queued;
        qint64 sentAtUs = 0;
        qint64 deadlineUs = 0;
    };
    static quint64 key(Ipv4 address, quint16 sequence) { return (quint64(address) << 16) | sequence; }

    bool ensureTransport();
    void sendSome();
    void onReplied(Ipv4 from, quint16 sequence, qint64 receivedAtUs, qint64 rttUs);
    void onFailed(Ipv4 to, quint16 sequence, PingError error);
    void expire();
    void armTimeout();
    void finish(int index, qint64 rttUs, std::optional<PingError> error);
    void finishRoundIfDone();

    QList<PingMethod> m_methods{PingMethod::DatagramSocket, PingMethod::RawSocket, PingMethod::Command};
    std::chrono::milliseconds m_replyTimeout = kReplyTimeout;
    TransportOpener m_opener;
    int m_sendBurst = kSendBurst;

    std::unique_ptr<EchoTransport> m_transport;
    bool m_transportTried = false;
    bool m_running = false;
    bool m_waitingWritable = false;
    bool m_inSend = false;
    quint16 m_nextSequence = 1;

    QList<Target> m_targets;
    QHash<QString, int> m_byAddress;
    QHash<quint64, int> m_inFlight; // (address, sequence) -> target
    std::deque<int> m_sendQueue;    // targets not sent yet
    std::deque<int> m_deadlines;    // sent targets in send order
    int m_open = 0;                 // targets without a summary yet
    QTimer m_sendTimer;
    QTimer m_timeoutTimer;
};

} // namespace qx
