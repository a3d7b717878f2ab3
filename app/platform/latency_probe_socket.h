#pragma once

#include "latency_probe_packet.h"

#include <QSocketNotifier>

namespace qx {

// Echo requests through one ICMP socket: unprivileged datagram or raw.
class IcmpSocketTransport final : public EchoTransport {
    Q_OBJECT
public:
    static constexpr int kReceiveBuffer = 1 << 20;
    // Packets read per notification before the event loop gets a turn.
    static constexpr int kReadBurst = 256;
    static constexpr int kBusyRetryMs = 2;

    static std::unique_ptr<IcmpSocketTransport> open(PingMethod method, QString *why);
    ~IcmpSocketTransport() override;

    PingMethod method() const override { return m_raw ? PingMethod::RawSocket : PingMethod::DatagramSocket; }
    SendResult send(Ipv4 address, quint16 sequence) override;

private:
    IcmpSocketTransport(int fd, bool raw);
    void readAll();
    bool readErrorQueue();
    void handle(const IcmpMessage &message, qint64 receivedAtUs);

    int m_fd;
    bool m_raw;
    quint16 m_identifier = 0; // raw sockets only: datagram sockets get theirs from the kernel
    QSocketNotifier m_readNotifier;
    QSocketNotifier m_writeNotifier;
};

} // namespace qx
