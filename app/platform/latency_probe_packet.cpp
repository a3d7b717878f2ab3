/*
 * Builds ICMP echo requests and reads what comes back into an IcmpMessage. Replies carry the
 * identifier and sequence in their own header; errors carry them in the quoted copy of the
 * request, so parseIcmpPacket() skips an IPv4 header up to twice, once for the packet and once for
 * the quote. Each read is preceded by a length check, and short or foreign packets give nullopt.
 */
#include "latency_probe_packet.h"

namespace qx {

namespace {
using namespace icmp;
constexpr quint8 kProtocolIcmp = 1;
constexpr int kIcmpHeaderSize = kHeaderSize;
constexpr int kMinIpHeaderSize = 20;
constexpr int kPayloadSize = 16;

quint32 be32(const uchar *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

// Skips an IPv4 header carrying ICMP; null when there is none to skip.
const uchar *icmpAfterIpHeader(const uchar *p, qsizetype size, qsizetype *rest, Ipv4 *source, Ipv4 *destination)
{
    if (size < kMinIpHeaderSize || (p[0] >> 4) != 4 || p[9] != kProtocolIcmp)
        return nullptr;
    // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes. The check below also
    // guarantees 8 ICMP bytes after the header, which callers read without testing again.
    const int headerSize = (p[0] & 0x0f) * 4;
    if (headerSize < kMinIpHeaderSize || size < headerSize + kIcmpHeaderSize)
        return nullptr;
    *source = be32(p + 12);
    *destination = be32(p + 16);
    *rest = size - headerSize;
    return p + headerSize;
}

// One's complement sum over big-endian 16-bit words; an odd last byte counts as the high half of a
// word.
quint16 internetChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        sum += be16(p + i);
    if (i < bytes.size())
        sum += quint32(p[i]) << 8;
    // One fold can carry again, hence the loop: 0x1ffff becomes 0x10000, then 1.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

} // namespace

std::optional<IcmpMessage> parseIcmpPacket(QByteArrayView packet, bool withIpHeader, Ipv4 source)
{
    const auto *p = reinterpret_cast<const uchar *>(packet.data());
    qsizetype size = packet.size();
    if (withIpHeader) {
        Ipv4 destination = 0;
        // Replaces the caller's source with the one in the packet and shrinks size to the ICMP
        // part.
        p = icmpAfterIpHeader(p, size, &size, &source, &destination);
        if (!p)
            return std::nullopt;
    }
    if (size < kIcmpHeaderSize)
        return std::nullopt;
    const quint8 type = p[0];
    if (type == kEchoReply)
        return IcmpMessage{IcmpMessage::Kind::EchoReply, be16(p + 4), be16(p + 6), source};
    if (type != kDestinationUnreachable && type != kTimeExceeded)
        return std::nullopt;
    // An error quotes the IPv4 header and the first 8 bytes of the packet
    // that caused it: it is ours only when that was an echo request.
    Ipv4 quotedSource = 0, quotedDestination = 0;
    qsizetype quotedSize = 0;
    const uchar *quoted =
        icmpAfterIpHeader(p + kIcmpHeaderSize, size - kIcmpHeaderSize, &quotedSize, &quotedSource, &quotedDestination);
    if (!quoted || quoted[0] != kEchoRequest)
        return std::nullopt;
    const auto kind = type == kTimeExceeded ? IcmpMessage::Kind::TimeExceeded : IcmpMessage::Kind::Unreachable;
    // The peer is the quoted destination, because the outer sender may be a router on the way and
    // not the address probed.
    return IcmpMessage{kind, be16(quoted + 4), be16(quoted + 6), quotedDestination};
}

QByteArray icmpEchoRequest(quint16 identifier, quint16 sequence)
{
    // Starts zeroed, since the checksum field must count as zero while the sum is taken; the sum
    // is written last for the same reason.
    QByteArray packet(kIcmpHeaderSize + kPayloadSize, '\0');
    auto *p = reinterpret_cast<uchar *>(packet.data());
    p[0] = kEchoRequest;
    p[4] = uchar(identifier >> 8);
    p[5] = uchar(identifier);
    p[6] = uchar(sequence >> 8);
    p[7] = uchar(sequence);
    for (int i = 0; i < kPayloadSize; ++i)
        p[kIcmpHeaderSize + i] = uchar(0x10 + i);
    const quint16 sum = internetChecksum(packet);
    p[2] = uchar(sum >> 8);
    p[3] = uchar(sum);
    return packet;
}

} // namespace qx
