#pragma once

#include "latency_probe_transport.h"

#include <QByteArrayView>
#include <QSocketNotifier>

namespace qx {

// What one received ICMP packet says about our echo requests.
struct IcmpMessage {
    enum class Kind { EchoReply, Unreachable, TimeExceeded };
    Kind kind = Kind::EchoReply;
    quint16 identifier = 0;
    quint16 sequence = 0;
    Ipv4 peer = 0; // replies: who answered; errors: where our request was going
};

// Reads a packet as a raw ICMP socket delivers it (IPv4 header first) or as
// a datagram ICMP socket does (ICMP header first, `source` from the socket).
// Anything that is not an echo reply or an error about one of our echo
// requests, or is cut short, yields nothing.
std::optional<IcmpMessage> parseIcmpPacket(QByteArrayView packet, bool withIpHeader, Ipv4 source = 0);

// An echo request with the given fields and checksum.
QByteArray icmpEchoRequest(quint16 identifier, quint16 sequence);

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
