#pragma once

#include "latency_probe_transport.h"

#include <QByteArray>
#include <QByteArrayView>

// ICMP packets of the latency probe: the echo request it sends and what it
// reads from the replies and errors that come back.
namespace qx {

namespace icmp {
constexpr quint8 kEchoReply = 0;
constexpr quint8 kDestinationUnreachable = 3;
constexpr quint8 kEchoRequest = 8;
constexpr quint8 kTimeExceeded = 11;
constexpr int kHeaderSize = 8;

inline quint16 be16(const uchar *p) { return quint16((p[0] << 8) | p[1]); }
} // namespace icmp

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

} // namespace qx
