#include "latency_probe_socket.h"

#include <QRandomGenerator>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qx {

namespace {
constexpr quint8 kEchoReply = 0;
constexpr quint8 kDestinationUnreachable = 3;
constexpr quint8 kEchoRequest = 8;
constexpr quint8 kTimeExceeded = 11;
constexpr quint8 kProtocolIcmp = 1;
constexpr int kIcmpHeaderSize = 8;
constexpr int kMinIpHeaderSize = 20;
constexpr int kPayloadSize = 16;
constexpr int kPacketBufferSize = 1500;
constexpr int kControlBufferSize = 512;

quint16 be16(const uchar *p) { return quint16((p[0] << 8) | p[1]); }
quint32 be32(const uchar *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

// Skips an IPv4 header carrying ICMP; null when there is none to skip.
const uchar *icmpAfterIpHeader(const uchar *p, qsizetype size, qsizetype *rest, Ipv4 *source, Ipv4 *destination)
{
    if (size < kMinIpHeaderSize || (p[0] >> 4) != 4 || p[9] != kProtocolIcmp)
        return nullptr;
    const int headerSize = (p[0] & 0x0f) * 4;
    if (headerSize < kMinIpHeaderSize || size < headerSize + kIcmpHeaderSize)
        return nullptr;
    *source = be32(p + 12);
    *destination = be32(p + 16);
    *rest = size - headerSize;
    return p + headerSize;
}

quint16 internetChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        sum += be16(p + i);
    if (i < bytes.size())
        sum += quint32(p[i]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

std::optional<IcmpMessage> parseIcmpPacket(QByteArrayView packet, bool withIpHeader, Ipv4 source)
{
    const auto *p = reinterpret_cast<const uchar *>(packet.data());
    qsizetype size = packet.size();
    if (withIpHeader) {
        Ipv4 destination = 0;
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
    const uchar *quoted = icmpAfterIpHeader(p + kIcmpHeaderSize, size - kIcmpHeaderSize, &quotedSize,
                                            &quotedSource, &quotedDestination);
    if (!quoted || quoted[0] != kEchoRequest)
        return std::nullopt;
    const auto kind = type == kTimeExceeded ? IcmpMessage::Kind::TimeExceeded : IcmpMessage::Kind::Unreachable;
    return IcmpMessage{kind, be16(quoted + 4), be16(quoted + 6), quotedDestination};
}

QByteArray icmpEchoRequest(quint16 identifier, quint16 sequence)
{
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

std::unique_ptr<IcmpSocketTransport> IcmpSocketTransport::open(PingMethod method, QString *why)
{
    const bool raw = method == PingMethod::RawSocket;
    const int fd = ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        if (why)
            *why = errnoText(errno);
        return nullptr;
    }
    const int ttl = kEchoTimeToLive, on = 1, buffer = kReceiveBuffer;
    bool ok = ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0;
    // A bigger queue and kernel receive stamps: thousands of replies may
    // wait while the event loop is busy, and their times must not grow by it.
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    if (raw) {
        // A raw socket sees every ICMP packet of the host: let through only
        // replies and the errors that may be about our requests.
        icmp_filter filter{};
        filter.data = ~((1U << kEchoReply) | (1U << kDestinationUnreachable) | (1U << kTimeExceeded));
        ok = ok && ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter) == 0;
    } else {
        ok = ok && ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
    }
    if (!ok) {
        if (why)
            *why = errnoText(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<IcmpSocketTransport>(new IcmpSocketTransport(fd, raw));
}

IcmpSocketTransport::IcmpSocketTransport(int fd, bool raw)
    : m_fd(fd)
    , m_raw(raw)
    , m_readNotifier(fd, QSocketNotifier::Read)
    , m_writeNotifier(fd, QSocketNotifier::Write)
{
    if (raw)
        m_identifier = quint16(QRandomGenerator::global()->bounded(1, 0x10000));
    m_writeNotifier.setEnabled(false);
    connect(&m_readNotifier, &QSocketNotifier::activated, this, &IcmpSocketTransport::readAll);
    connect(&m_writeNotifier, &QSocketNotifier::activated, this, [this] {
        m_writeNotifier.setEnabled(false);
        emit writable();
    });
}

IcmpSocketTransport::~IcmpSocketTransport()
{
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    ::close(m_fd);
}

EchoTransport::SendResult IcmpSocketTransport::send(Ipv4 address, quint16 sequence)
{
    // Datagram sockets: the kernel puts in the socket's own identifier.
    const QByteArray packet = icmpEchoRequest(m_raw ? m_identifier : 0, sequence);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    if (::sendto(m_fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) >= 0)
        return {SendStatus::Sent};
    const int error = errno;
    switch (error) {
    case EAGAIN:
    case EINTR:
        m_writeNotifier.setEnabled(true);
        return {SendStatus::Busy};
    case ENOBUFS:
        // The device queue is full; it empties by itself, nothing signals it.
        QTimer::singleShot(kBusyRetryMs, this, [this] { emit writable(); });
        return {SendStatus::Busy};
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
        return {SendStatus::Failed, PingError::Unreachable, errnoText(error)};
    default:
        return {SendStatus::Failed, PingError::SendFailed, errnoText(error)};
    }
}

void IcmpSocketTransport::readAll()
{
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    const qint64 realNowUs = qint64(real.tv_sec) * 1000000 + real.tv_nsec / 1000;
    const qint64 monoNowUs = monotonicUs();

    if (!m_raw) {
        for (int i = 0; i < kReadBurst && readErrorQueue(); ++i) {
        }
    }
    for (int i = 0; i < kReadBurst; ++i) {
        alignas(8) char data[kPacketBufferSize];
        alignas(cmsghdr) char control[kControlBufferSize];
        sockaddr_in from{};
        iovec io{data, sizeof data};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(m_fd, &message, 0);
        if (size < 0) {
            if (errno == EAGAIN)
                break;
            continue; // a pending socket error is handed out once; the queue holds its details
        }
        // The kernel stamps arrival in wall-clock time; carried over to the
        // monotonic clock the way it stood when this batch was read.
        qint64 receivedAtUs = monoNowUs;
        for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_TIMESTAMPNS) {
                timespec stamp{};
                std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
                const qint64 stampUs = qint64(stamp.tv_sec) * 1000000 + stamp.tv_nsec / 1000;
                receivedAtUs = std::min(monoNowUs, monoNowUs - (realNowUs - stampUs));
            }
        }
        const auto icmp = parseIcmpPacket(QByteArrayView(data, size), m_raw, ntohl(from.sin_addr.s_addr));
        if (icmp)
            handle(*icmp, receivedAtUs);
    }
}

bool IcmpSocketTransport::readErrorQueue()
{
    alignas(8) char data[kPacketBufferSize];
    alignas(cmsghdr) char control[kControlBufferSize];
    sockaddr_in to{};
    iovec io{data, sizeof data};
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = ::recvmsg(m_fd, &message, MSG_ERRQUEUE);
    if (size < 0)
        return false;
    // The data is our own echo request as sent; the name is where it went.
    const auto *request = reinterpret_cast<const uchar *>(data);
    if (size < kIcmpHeaderSize || request[0] != kEchoRequest)
        return true;
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err error{};
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        const bool fromNetwork = error.ee_origin == SO_EE_ORIGIN_ICMP
            && (error.ee_type == kDestinationUnreachable || error.ee_type == kTimeExceeded);
        emit echoFailed(ntohl(to.sin_addr.s_addr), be16(request + 6),
                        fromNetwork ? PingError::Unreachable : PingError::SendFailed);
    }
    return true;
}

void IcmpSocketTransport::handle(const IcmpMessage &message, qint64 receivedAtUs)
{
    if (m_raw && message.identifier != m_identifier)
        return; // someone else's ping
    if (message.kind == IcmpMessage::Kind::EchoReply)
        emit echoReplied(message.peer, message.sequence, receivedAtUs, -1);
    else
        emit echoFailed(message.peer, message.sequence, PingError::Unreachable);
}

} // namespace qx
