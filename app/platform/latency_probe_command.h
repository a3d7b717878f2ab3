#pragma once

#include "latency_probe_transport.h"

#include <QCoroTask>

namespace qx {

// The last resort where no ICMP socket may be opened: the system ping
// command, one process per address, a bounded number at a time. The command
// decides the time-out itself; its output gives the round-trip time.
class PingCommandTransport final : public EchoTransport {
    Q_OBJECT
public:
    static constexpr int kMaxRunning = 64;
    // Process start and exit on a loaded machine, on top of ping's own wait.
    static constexpr std::chrono::milliseconds kGrace{3000};

    explicit PingCommandTransport(std::chrono::milliseconds replyTimeout);

    PingMethod method() const override { return PingMethod::Command; }
    SendResult send(Ipv4 address, quint16 sequence) override;
    std::chrono::milliseconds timeoutGrace() const override { return kGrace; }

    // The argument list for one address (no shell ever sees it).
    QStringList arguments(Ipv4 address) const;

private:
    QCoro::Task<> run(Ipv4 address, quint16 sequence);

    int m_waitSeconds;
    int m_running = 0;
};

// Reads the round-trip time in microseconds from ping's output ("time=0.045 ms").
std::optional<qint64> pingOutputRttUs(const QByteArray &output);

} // namespace qx
