#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Shared pieces of the latency probe: its report types and the transport
// interface that carries echo requests (an ICMP socket or the ping command).
namespace qx {

// How echo requests go out, in the order the probe tries them.
enum class PingMethod {
    DatagramSocket, // unprivileged ICMP socket (net.ipv4.ping_group_range)
    RawSocket,      // raw ICMP socket (root or CAP_NET_RAW)
    Command,        // the system ping command, one process per address
};
QString pingMethodName(PingMethod method);

enum class PingError {
    TimedOut,    // no reply within the reply time-out
    Unreachable, // the network or a router said the address cannot be reached
    SendFailed,  // the request could not be sent at all
    NotIPv4,     // the address is not an IPv4 address in dotted form
};
QString pingErrorName(PingError error);

// One reply report: either a round-trip time or an error.
struct PingReply {
    QString address;
    qint64 rttUs = -1; // round-trip time in microseconds; -1 with an error
    std::optional<PingError> error;
};

// The closing report of one address, after its reply report.
struct PingSummary {
    QString address;
    int transmitted = 0;
    int received = 0;
    QList<PingError> errors; // empty when the address answered
};

// Time-to-live of every echo request: far nodes must not be cut off.
constexpr int kEchoTimeToLive = 255;

// IPv4 addresses travel in host byte order.
using Ipv4 = quint32;
std::optional<Ipv4> parseIpv4(const QString &text); // strict dotted quad, no resolver
QString ipv4Text(Ipv4 address);

// Monotonic time in microseconds, the clock of every send and receive stamp.
qint64 monotonicUs();

// Carries echo requests out and reports what comes back. One transport serves
// a whole probe round; replies are matched by the probe, the transport only
// says from which address a reply with which sequence number came.
class EchoTransport : public QObject {
    Q_OBJECT
public:
    enum class SendStatus {
        Sent,
        Busy,   // try again after writable()
        Failed, // see SendResult::error
    };
    struct SendResult {
        SendStatus status = SendStatus::Sent;
        PingError error = PingError::SendFailed;
        QString detail;
    };

    using QObject::QObject;
    ~EchoTransport() override = default;

    virtual PingMethod method() const = 0;
    virtual SendResult send(Ipv4 address, quint16 sequence) = 0;
    // Extra time past the reply time-out before the probe gives an echo up:
    // a transport that decides time-outs itself only needs a safety net.
    virtual std::chrono::milliseconds timeoutGrace() const { return std::chrono::milliseconds(0); }

signals:
    // rttUs >= 0 when the transport measured the time itself; otherwise the
    // probe measures from its send stamp to receivedAtUs (monotonicUs()).
    void echoReplied(qx::Ipv4 from, quint16 sequence, qint64 receivedAtUs, qint64 rttUs);
    void echoFailed(qx::Ipv4 to, quint16 sequence, qx::PingError error);
    void writable();
};

// Opens the transport of the given method, or returns null with the reason
// in *why when this system or process does not allow it.
std::unique_ptr<EchoTransport> openEchoTransport(PingMethod method, std::chrono::milliseconds replyTimeout,
                                                 QString *why);

} // namespace qx

Q_DECLARE_METATYPE(qx::PingReply)
Q_DECLARE_METATYPE(qx::PingSummary)
