// ICMP packets as the raw and the datagram sockets deliver them: any bytes
// read as one of our echo replies or errors, or as nothing; never past the end.
#include "fuzz_support.h"
#include "latency_probe_packet.h"

#include <cstring>
#include <memory>

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An exact-size copy, so that reading one byte too far is caught.
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    const QByteArrayView packet(copy.get(), qsizetype(size));
    for (const bool withIpHeader : {true, false}) {
        const auto message = parseIcmpPacket(packet, withIpHeader, 0x0a000001);
        if (message && message->kind == IcmpMessage::Kind::EchoReply && !withIpHeader)
            fuzz::check(message->peer == 0x0a000001, "a datagram reply comes from the socket's source");
    }
    if (size >= 4) {
        const quint16 identifier = quint16((data[0] << 8) | data[1]);
        const quint16 sequence = quint16((data[2] << 8) | data[3]);
        QByteArray reply = icmpEchoRequest(identifier, sequence);
        reply[0] = 0;
        const auto message = parseIcmpPacket(reply, false, 1);
        fuzz::check(message && message->identifier == identifier && message->sequence == sequence,
                    "a reply to our request reads back its fields");
    }
    return 0;
}
