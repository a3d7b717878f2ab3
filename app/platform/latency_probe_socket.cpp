/*
 * Sends echo requests through one non-blocking ICMP socket and reports answers as they arrive.
 * open() sets the socket up and hands it to the object, which owns it until destruction. The read
 * notifier drives readAll(), which for datagram sockets first empties the error queue, then reads
 * packets, parses them and passes them to handle(). When send() cannot go on it returns Busy and
 * arranges for a later writable(), either through the write notifier or a short timer.
 */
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
using namespace icmp;
constexpr int kIcmpHeaderSize = kHeaderSize;
constexpr int kPacketBufferSize = 1500;
constexpr int kControlBufferSize = 512;

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

std::unique_ptr<IcmpSocketTransport> IcmpSocketTransport::open(PingMethod method, QString *why)
{
    const bool raw = method == PingMethod::RawSocket;
    // Non-blocking is essential: readAll() reads until EAGAIN and would otherwise stall the event
    // loop on an empty socket.
    const int fd = ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        if (why)
            *why = errnoText(errno);
        return nullptr;
    }
    const int ttl = kEchoTimeToLive, on = 1, buffer = kReceiveBuffer;
    // Only this option and the one chosen by socket kind below decide success. The buffer size and
    // time stamps are optional: without a stamp, readAll() uses the time of its batch.
    bool ok = ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0;
    // A bigger queue and kernel receive stamps: thousands of replies may
    // wait while the event loop is busy, and their times must not grow by it.
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    if (raw) {
        // A raw socket sees every ICMP packet of the host: let through only
        // replies and the errors that may be about our requests.
        icmp_filter filter{};
        // A set bit blocks that ICMP type. Types 0, 3 and 11 give 0x809, and the complement blocks
        // the rest of the 32 types the mask covers.
        filter.data = ~((1U << kEchoReply) | (1U << kDestinationUnreachable) | (1U << kTimeExceeded));
        ok = ok && ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter) == 0;
    } else {
        // Makes the kernel queue ICMP errors together with the request that caused them;
        // readErrorQueue() depends on it.
        ok = ok && ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
    }
    if (!ok) {
        if (why)
            *why = errnoText(errno);
        ::close(fd);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<IcmpSocketTransport>(new IcmpSocketTransport(fd, raw));
}

IcmpSocketTransport::IcmpSocketTransport(int fd, bool raw)
    : m_fd(fd)
    , m_raw(raw)
    , m_readNotifier(fd, QSocketNotifier::Read)
    , m_writeNotifier(fd, QSocketNotifier::Write)
{
    // The upper bound is exclusive, so the identifier lies in 1..65535. handle() uses it to tell
    // our replies from those of other ping programs on the host.
    if (raw)
        m_identifier = quint16(QRandomGenerator::global()->bounded(1, 0x10000));
    // An idle socket is nearly always writable, so this notifier would fire without pause. send()
    // enables it only after a blocked send, and the handler below turns it off again before
    // telling the sender.
    m_writeNotifier.setEnabled(false);
    connect(&m_readNotifier, &QSocketNotifier::activated, this, &IcmpSocketTransport::readAll);
    connect(&m_writeNotifier, &QSocketNotifier::activated, this, [this] {
        m_writeNotifier.setEnabled(false);
        emit writable();
    });
}

IcmpSocketTransport::~IcmpSocketTransport()
{
    // The notifiers must stop watching the descriptor before it is closed, as its number can be
    // reused at once.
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
    // Nothing was sent in either case; writable() follows as soon as the socket accepts data, and
    // the caller then repeats the request.
    case EINTR: m_writeNotifier.setEnabled(true); return {SendStatus::Busy};
    case ENOBUFS:
        // The device queue is full; it empties by itself, nothing signals it.
        QTimer::singleShot(kBusyRetryMs, this, [this] { emit writable(); });
        return {SendStatus::Busy};
    // These errors are about the route or host, so they end this one address as Unreachable; other
    // errors count as SendFailed.
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN: return {SendStatus::Failed, PingError::Unreachable, errnoText(error)};
    default: return {SendStatus::Failed, PingError::SendFailed, errnoText(error)};
    }
}

// Reads one bounded batch. The signals are emitted inside the loops, which go on using m_fd, so a
// directly connected slot must not delete the transport.
void IcmpSocketTransport::readAll()
{
    // Both clocks are read side by side, once per batch, so that their values describe the same
    // moment and wall-clock stamps can be converted below.
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    const qint64 realNowUs = qint64(real.tv_sec) * 1000000 + real.tv_nsec / 1000;
    const qint64 monoNowUs = monotonicUs();

    // Only datagram sockets have IP_RECVERR set; raw sockets receive the ICMP errors as ordinary
    // packets in the loop below.
    if (!m_raw) {
        for (int i = 0; i < kReadBurst && readErrorQueue(); ++i) {
        }
    }
    // Packets beyond the burst stay in the socket, and the notifier fires again for them on a
    // later turn.
    for (int i = 0; i < kReadBurst; ++i) {
        alignas(8) char data[kPacketBufferSize];
        alignas(cmsghdr) char control[kControlBufferSize];
        sockaddr_in from{};
        iovec io{data, sizeof data};
        msghdr message{};
        // Filled in anew for each packet, because recvmsg() overwrites the name and control
        // lengths with what it delivered.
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
                // The packet's age is taken off the monotonic time: with monoNowUs 5000000 and a
                // stamp 300 us old, the result is 4999700. The minimum keeps a packet stamped
                // after the clocks were read, or after the wall clock was set back, from lying in
                // the future.
                receivedAtUs = std::min(monoNowUs, monoNowUs - (realNowUs - stampUs));
            }
        }
        // The socket name supplies the sender for datagram sockets; for raw ones the parser takes
        // it from the IPv4 header.
        const auto icmp = parseIcmpPacket(QByteArrayView(data, size), m_raw, ntohl(from.sin_addr.s_addr));
        if (icmp)
            handle(*icmp, receivedAtUs);
    }
}

// Takes one entry off the error queue. False means there was nothing to read; true means an entry
// was consumed, even if it was skipped, so the caller goes on.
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
    // Ensures that the sequence number at bytes 6 and 7 is present before it is read.
    if (size < kIcmpHeaderSize || request[0] != kEchoRequest)
        return true;
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err error{};
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        // Errors can also originate on this host; those were not reported by a router or the
        // target and become SendFailed.
        const bool fromNetwork = error.ee_origin == SO_EE_ORIGIN_ICMP
                                 && (error.ee_type == kDestinationUnreachable || error.ee_type == kTimeExceeded);
        emit echoFailed(ntohl(to.sin_addr.s_addr), be16(request + 6),
                        fromNetwork ? PingError::Unreachable : PingError::SendFailed);
    }
    return true;
}

void IcmpSocketTransport::handle(const IcmpMessage &message, qint64 receivedAtUs)
{
    // Datagram sockets skip this test because the kernel picks their identifier and m_identifier
    // stays 0.
    if (m_raw && message.identifier != m_identifier)
        return; // someone else's ping
    // The socket has no round-trip time of its own; -1 tells the probe to subtract its send stamp
    // from receivedAtUs.
    if (message.kind == IcmpMessage::Kind::EchoReply)
        emit echoReplied(message.peer, message.sequence, receivedAtUs, -1);
    else
        emit echoFailed(message.peer, message.sequence, PingError::Unreachable);
}

} // namespace qx
