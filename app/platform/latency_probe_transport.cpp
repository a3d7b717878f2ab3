/*
 * Holds the helpers the transports and the probe share: names for methods and errors, IPv4 text
 * conversion, the monotonic clock, and the factory that turns a PingMethod into a transport.
 * Addresses are converted from and to network order only at the system calls, so the rest works on
 * plain host-order numbers.
 */
#include "latency_probe_transport.h"

#include "latency_probe_command.h"
#include "latency_probe_socket.h"

#include <arpa/inet.h>
#include <time.h>

namespace qx {

QString pingMethodName(PingMethod method)
{
    switch (method) {
    case PingMethod::DatagramSocket: return QStringLiteral("datagram socket");
    case PingMethod::RawSocket: return QStringLiteral("raw socket");
    case PingMethod::Command: return QStringLiteral("ping command");
    }
    return {};
}

QString pingErrorName(PingError error)
{
    switch (error) {
    case PingError::TimedOut: return QStringLiteral("requestTimedOut");
    case PingError::Unreachable: return QStringLiteral("unreachable");
    case PingError::SendFailed: return QStringLiteral("sendFailed");
    case PingError::NotIPv4: return QStringLiteral("notIPv4");
    }
    return {};
}

std::optional<Ipv4> parseIpv4(const QString &text)
{
    // inet_pton takes exactly four decimal parts: no host names, no short
    // forms like "127.1", no octal, so nothing here ever asks a resolver.
    const QByteArray bytes = text.toLatin1();
    if (bytes.size() > 15 || text.size() != bytes.size())
        return std::nullopt;
    in_addr address{};
    if (inet_pton(AF_INET, bytes.constData(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

QString ipv4Text(Ipv4 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

// Does not jump when the wall clock is set; the values have no calendar meaning and serve only for
// differences and deadlines.
qint64 monotonicUs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The reply time-out matters only to the ping command. That method always opens and leaves *why
// untouched; a ping that cannot be started shows up later as SendFailed for each address.
std::unique_ptr<EchoTransport> openEchoTransport(PingMethod method, std::chrono::milliseconds replyTimeout,
                                                 QString *why)
{
    switch (method) {
    case PingMethod::DatagramSocket:
    case PingMethod::RawSocket: return IcmpSocketTransport::open(method, why);
    case PingMethod::Command: return std::make_unique<PingCommandTransport>(replyTimeout);
    }
    return nullptr;
}

} // namespace qx
