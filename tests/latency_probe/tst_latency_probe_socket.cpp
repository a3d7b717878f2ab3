/*
 * Checks the ICMP packet code on hand-made bytes, then runs whole probe rounds over real sockets
 * on loopback. main() tries to enter a private network namespace before it creates the
 * application, and leaves the outcome in two globals that initTestCase() prints and the route test
 * consults. RealProbe opens real transports through an opener that can refuse a method or wrap the
 * transport in a DroppingTransport, which swallows chosen replies. Tests that need a socket, a
 * route or the ping program skip where the system does not provide it.
 */
#include "probe_fixture.h"

#include "platform/latency_probe_socket.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using qx::PingError;
using qx::PingMethod;

namespace {

// Set once in main() before the tests run. It may be true while the note below is filled too: the
// namespace exists, but the group range could not be set.
bool g_privateNetwork = false;
QString g_privateNetworkNote;

// Moves the test into a network namespace of its own, where loopback is the
// only network and datagram ICMP sockets may be allowed for our group. Where
// the process may not, the tests run on the host's loopback and skip what
// needs more.
bool enterPrivateNetwork(QString *why)
{
    // Moves the calling thread and the threads it starts later, so it has to come before anything
    // that may start a thread or open a socket.
    if (::unshare(CLONE_NEWNET) != 0) {
        *why = QStringLiteral("unshare(CLONE_NEWNET): ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Carries no traffic; the interface ioctls just need some socket of this namespace as their
    // handle.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    // Copies at most one byte less than the field holds; the zeroed struct supplies the
    // terminator.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // Loopback starts out down in a new namespace. The current flags are read first, so that
    // IFF_UP is added to them instead of replacing them.
    bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!up) {
        *why = QStringLiteral("cannot bring loopback up");
        return false;
    }
    // The kernel allows datagram ICMP sockets to groups within this range, which each network
    // namespace has for itself. Writing our group as both ends admits just that one.
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ping_group_range"));
    const QByteArray gid = QByteArray::number(::getgid());
    // Not a reason to return false: the namespace stands and raw sockets may still open. canOpen()
    // finds out later what works.
    if (!range.open(QIODevice::WriteOnly) || range.write(gid + ' ' + gid + '\n') < 0)
        *why = QStringLiteral("private network, but ping_group_range is read-only");
    return true;
}

// Builds a 20-byte IPv4 header. 0x45 means version 4 and five 32-bit words, protocol 1 is ICMP.
// Total length and checksum stay zero, so the rows that expect a message also show that the parser
// does not depend on them.
QByteArray ipHeader(const char *from, const char *to, quint8 protocol = 1, quint8 versionAndLength = 0x45)
{
    QByteArray h(20, '\0');
    h[0] = char(versionAndLength);
    h[8] = 64;
    h[9] = char(protocol);
    const auto put = [&h](int at, qx::Ipv4 a) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = char(a >> (24 - 8 * i));
    };
    put(12, *qx::parseIpv4(QString::fromLatin1(from)));
    put(16, *qx::parseIpv4(QString::fromLatin1(to)));
    return h;
}

// A reply has the layout of a request with type 0 in place of 8. The checksum is still that of the
// request, which does for a parser that does not verify it.
QByteArray echoReply(quint16 id, quint16 seq)
{
    QByteArray packet = qx::icmpEchoRequest(id, seq);
    packet[0] = 0;
    return packet;
}

// Type, code 1, then zeros up to the 8 bytes of an ICMP error header; the packet that caused the
// error follows.
QByteArray icmpError(quint8 type, const QByteArray &quoted)
{
    QByteArray h(8, '\0');
    h[0] = char(type);
    h[1] = 1;
    return h + quoted;
}

// One's complement sum over big-endian 16-bit words. Taken over a packet including its checksum
// field, it is 0xffff if the checksum is right. An odd last byte is left out, so the length must
// be even.
quint16 foldedSum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        sum += (quint8(bytes[i]) << 8) | quint8(bytes[i + 1]);
    // One fold can carry again: 0x1ffff becomes 0x10000 and then 1.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(sum);
}

// Passes everything through from a real transport except the replies from
// chosen addresses, so that a socket round meets its time-out on loopback.
class DroppingTransport final : public qx::EchoTransport {
public:
    DroppingTransport(std::unique_ptr<qx::EchoTransport> inner, QStringList dropFrom)
        : m_inner(std::move(inner))
        , m_dropFrom(std::move(dropFrom))
    {
        // The request really goes out and the inner transport sees its reply; the probe alone
        // never hears of it and runs into its own time-out.
        connect(m_inner.get(), &EchoTransport::echoReplied, this,
                [this](qx::Ipv4 from, quint16 seq, qint64 at, qint64 rtt) {
                    if (!m_dropFrom.contains(qx::ipv4Text(from)))
                        emit echoReplied(from, seq, at, rtt);
                });
        connect(m_inner.get(), &EchoTransport::echoFailed, this, &EchoTransport::echoFailed);
        // Has to be passed on, because a probe that was told Busy waits for this signal before it
        // sends more.
        connect(m_inner.get(), &EchoTransport::writable, this, &EchoTransport::writable);
    }
    PingMethod method() const override { return m_inner->method(); }
    // The result goes back unchanged, so a busy or failed send looks the same as without the
    // wrapper.
    SendResult send(qx::Ipv4 to, quint16 seq) override { return m_inner->send(to, seq); }

private:
    std::unique_ptr<qx::EchoTransport> m_inner;
    QStringList m_dropFrom;
};

// A probe on real transports, except for refused methods.
struct RealProbe {
    qx::LatencyProbe probe;
    ProbeRecorder recorder{probe};
    // This and dropFrom are read when a transport is opened, so a test sets them before start().
    QList<PingMethod> refused;
    QStringList dropFrom;

    // The ping command is left out by default, so a socket test cannot pass by falling back to it.
    explicit RealProbe(QList<PingMethod> methods = {PingMethod::DatagramSocket, PingMethod::RawSocket})
    {
        probe.setMethods(methods);
        probe.setTransportOpener([this](PingMethod method, std::chrono::milliseconds timeout,
                                        QString *why) -> std::unique_ptr<qx::EchoTransport> {
            if (refused.contains(method)) {
                *why = QStringLiteral("refused by the test");
                return nullptr;
            }
            // If this fails, the null pointer and the reason in why go straight back to the probe,
            // which then tries its next method.
            auto transport = qx::openEchoTransport(method, timeout, why);
            if (transport && !dropFrom.isEmpty())
                return std::make_unique<DroppingTransport>(std::move(transport), dropFrom);
            return transport;
        });
    }
};

// Opens a transport just to see whether it can be done; it is gone again on return. Meant for the
// two socket methods.
bool canOpen(PingMethod method, QString *why) { return bool(qx::IcmpSocketTransport::open(method, why)); }

} // namespace

class TstLatencyProbeSocket : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qInfo("network: %s", g_privateNetwork ? "private namespace" : "host loopback");
        if (!g_privateNetworkNote.isEmpty())
            qInfo("note: %s", qPrintable(g_privateNetworkNote));
    }

    void parsesPackets_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<bool>("withIpHeader");
        QTest::addColumn<int>("kind"); // -1: not for us
        QTest::addColumn<QString>("peer");
        using K = qx::IcmpMessage::Kind;
        const QByteArray reply = ipHeader("127.0.0.2", "127.0.0.1") + echoReply(7, 9);
        // 20 bytes of IP header and the first 8 of the request, just enough to hold the identifier
        // and sequence that link an error to its request.
        const QByteArray quotedRequest = ipHeader("10.0.0.1", "198.51.100.7") + qx::icmpEchoRequest(7, 9).left(8);
        const QByteArray unreachable = ipHeader("10.0.0.254", "10.0.0.1") + icmpError(3, quotedRequest);
        const QString none;

        QTest::newRow("raw echo reply") << reply << true << int(K::EchoReply) << "127.0.0.2";
        // A datagram socket delivers no IP header, so the peer has to be the sender address that
        // parsesPackets() passes in, 127.0.0.3.
        QTest::newRow("datagram echo reply") << echoReply(7, 9) << false << int(K::EchoReply) << "127.0.0.3";
        QTest::newRow("unreachable about our request") << unreachable << true << int(K::Unreachable) << "198.51.100.7";
        QTest::newRow("time exceeded about our request")
            << ipHeader("10.0.0.254", "10.0.0.1") + icmpError(11, quotedRequest) << true << int(K::TimeExceeded)
            << "198.51.100.7";
        // Protocol 17 is UDP: an error about the traffic of another program must not be taken for
        // one of ours.
        QTest::newRow("unreachable about a UDP datagram")
            << ipHeader("10.0.0.254", "10.0.0.1")
                   + icmpError(3, ipHeader("10.0.0.1", "198.51.100.7", 17) + QByteArray(8, '\0'))
            << true << -1 << none;
        // A raw socket on loopback also receives the requests we send, and those must not count as
        // replies.
        QTest::newRow("our own request seen on loopback")
            << ipHeader("127.0.0.1", "127.0.0.2") + qx::icmpEchoRequest(7, 9) << true << -1 << none;
        QTest::newRow("not ICMP") << ipHeader("127.0.0.2", "127.0.0.1", 17) + echoReply(7, 9) << true << -1 << none;
        QTest::newRow("IPv6 version") << ipHeader("127.0.0.2", "127.0.0.1", 1, 0x65) + echoReply(7, 9) << true << -1
                                      << none;
        // 0x4f claims 15 words, a header of 60 bytes, where just 20 were built.
        QTest::newRow("header length past the end")
            << ipHeader("127.0.0.2", "127.0.0.1", 1, 0x4f) + echoReply(7, 9) << true << -1 << none;
        // 0x44 claims 16 bytes, less than the smallest IPv4 header of 20.
        QTest::newRow("header length too small")
            << ipHeader("127.0.0.2", "127.0.0.1", 1, 0x44) + echoReply(7, 9) << true << -1 << none;
        // Nothing, half an IP header, the IP header alone, and one byte less than the 8-byte ICMP
        // header behind it.
        for (int cut : {0, 10, 20, 27})
            QTest::addRow("raw reply cut to %d bytes", cut) << reply.left(cut) << true << -1 << none;
        QTest::newRow("datagram reply cut to 7 bytes") << echoReply(7, 9).left(7) << false << -1 << none;
        // The whole packet has 56 bytes: 20 IP, 8 ICMP, 20 quoted IP and 8 quoted ICMP. The cuts
        // leave no quote at all, a quoted IP header one byte short, and a quoted request one byte
        // short.
        for (int cut : {28, 47, 55})
            QTest::addRow("unreachable cut to %d bytes", cut) << unreachable.left(cut) << true << -1 << none;
    }
    void parsesPackets()
    {
        QFETCH(QByteArray, packet);
        QFETCH(bool, withIpHeader);
        QFETCH(int, kind);
        QFETCH(QString, peer);
        // The sender differs from every address in the packets, so a raw row that used it instead
        // of the header would show the wrong peer.
        const auto message = qx::parseIcmpPacket(packet, withIpHeader, *qx::parseIpv4(QStringLiteral("127.0.0.3")));
        QCOMPARE(message.has_value(), kind >= 0);
        if (!message)
            return;
        QCOMPARE(int(message->kind), kind);
        QCOMPARE(qx::ipv4Text(message->peer), peer);
        QCOMPARE(message->identifier, quint16(7));
        QCOMPARE(message->sequence, quint16(9));
    }

    void echoRequestCarriesAValidChecksum()
    {
        // 0x8000 and 0xffff put bytes above 0x7f into the sum, where sign extension of a char
        // would spoil it; 0xffff also forces carries.
        for (quint16 seq : {quint16(0), quint16(1), quint16(0x8000), quint16(0xffff)}) {
            const QByteArray packet = qx::icmpEchoRequest(0xbeef, seq);
            QCOMPARE(quint8(packet[0]), quint8(8));
            QCOMPARE(foldedSum(packet), quint16(0xffff));
        }
    }

    void loopbackAnswers_data()
    {
        QTest::addColumn<PingMethod>("method");
        QTest::newRow("datagram socket") << PingMethod::DatagramSocket;
        QTest::newRow("raw socket") << PingMethod::RawSocket;
    }
    void loopbackAnswers()
    {
        QFETCH(PingMethod, method);
        QString why;
        // Asked for each row, so one kind of socket is still tested where the other is not
        // allowed.
        if (!canOpen(method, &why))
            QSKIP(qPrintable(QStringLiteral("not allowed here: ") + why));
        // With a single method there is no fallback that could hide a socket that does not work.
        RealProbe p({method});
        std::optional<PingMethod> used;
        QObject::connect(&p.probe, &qx::LatencyProbe::replied, &p.probe, [&] { used = p.probe.method(); });
        p.probe.start({QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"), QStringLiteral("localhost")});
        QVERIFY(p.recorder.waitFinished(3000));
        QCOMPARE(p.recorder.contractFaults, QStringList());
        QCOMPARE(used, std::optional(method));
        for (const QString &address : {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}) {
            const auto &r = p.recorder.byAddress.at(address);
            QVERIFY2(!r.reply->error, qPrintable(address + ": " + qx::pingErrorName(*r.reply->error)));
            QVERIFY(r.reply->rttUs >= 0 && r.reply->rttUs < 1000000);
            QCOMPARE(r.summary->received, 1);
        }
        QCOMPARE(p.recorder.error(QStringLiteral("localhost")), std::optional(PingError::NotIPv4));
    }

    void datagramRefusedFallsBackInOrder()
    {
        QString why;
        // What should come after the refused socket depends on the rights of the process, so it is
        // worked out before the round.
        const PingMethod next = canOpen(PingMethod::RawSocket, &why) ? PingMethod::RawSocket : PingMethod::Command;
        RealProbe p({PingMethod::DatagramSocket, PingMethod::RawSocket, PingMethod::Command});
        p.refused = {PingMethod::DatagramSocket};
        std::optional<PingMethod> used;
        QObject::connect(&p.probe, &qx::LatencyProbe::replied, &p.probe, [&] { used = p.probe.method(); });
        p.probe.start({QStringLiteral("127.0.0.1")});
        QVERIFY(p.recorder.waitFinished(6000));
        QCOMPARE(used, std::optional(next));
        // Comes after the check of the method, so the order of the fallback is verified even where
        // there is no ping program to give an answer.
        if (next == PingMethod::Command && QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
            QSKIP("no raw socket and no ping command here");
        QCOMPARE(p.recorder.error(QStringLiteral("127.0.0.1")), std::nullopt);
    }

    void unansweredEchoTimesOut()
    {
        QString why;
        // One usable socket is enough, because the default methods of RealProbe fall back from the
        // first to the second.
        if (!canOpen(PingMethod::DatagramSocket, &why) && !canOpen(PingMethod::RawSocket, &why))
            QSKIP(qPrintable(QStringLiteral("no ICMP socket here: ") + why));
        RealProbe p;
        p.dropFrom = {QStringLiteral("127.0.0.2")};
        p.probe.setReplyTimeout(200ms);
        p.probe.start({QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")});
        QVERIFY(p.recorder.waitFinished(3000));
        QCOMPARE(p.recorder.contractFaults, QStringList());
        QCOMPARE(p.recorder.error(QStringLiteral("127.0.0.1")), std::nullopt);
        QCOMPARE(p.recorder.error(QStringLiteral("127.0.0.2")), std::optional(PingError::TimedOut));
        QCOMPARE(p.recorder.byAddress.at(QStringLiteral("127.0.0.2")).summary->errors,
                 QList<PingError>{PingError::TimedOut});
        // 200 ms less some slack for a timer that fires early. The recorder's clock starts before
        // the send, so it cannot make the wait look shorter.
        QVERIFY(p.recorder.finishedAtMs >= 190);
    }

    void routeErrorsAreReported_data()
    {
        QTest::addColumn<QString>("routeType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<PingError>("error");
        // Both addresses lie in ranges reserved for documentation, in different /24 networks, so
        // the two routes do not affect each other.
        QTest::newRow("unreachable") << "unreachable"
                                     << "198.51.100.7" << PingError::Unreachable;
        // Linux refuses the send itself on both route types, with EHOSTUNREACH for unreachable and
        // EACCES for prohibit. Just the first says something about the host, so the second is
        // reported as a failed send.
        QTest::newRow("prohibited") << "prohibit"
                                    << "203.0.113.7" << PingError::SendFailed;
    }
    void routeErrorsAreReported()
    {
        QFETCH(QString, routeType);
        QFETCH(QString, address);
        QFETCH(PingError, error);
        // The route change below must not touch the host's own routing table.
        if (!g_privateNetwork)
            QSKIP("needs a private network namespace for its routes");
        QString why;
        if (!canOpen(PingMethod::DatagramSocket, &why) && !canOpen(PingMethod::RawSocket, &why))
            QSKIP(qPrintable(QStringLiteral("no ICMP socket here: ") + why));
        const QString prefix = address.section(QLatin1Char('.'), 0, 2) + QStringLiteral(".0/24");
        // The child process inherits our namespace, so the route lands there. With replace, a
        // route that already exists is no error; a missing ip program gives a negative result and
        // skips as well.
        if (QProcess::execute(QStringLiteral("ip"),
                              {QStringLiteral("route"), QStringLiteral("replace"), routeType, prefix})
            != 0)
            QSKIP("cannot add a route with ip");
        RealProbe p;
        p.probe.start({address, QStringLiteral("127.0.0.1")});
        QVERIFY(p.recorder.waitFinished(3000));
        QCOMPARE(p.recorder.contractFaults, QStringList());
        QCOMPARE(p.recorder.error(address), std::optional(error));
        // The kernel turned the request away, so it does not count as transmitted.
        QCOMPARE(p.recorder.byAddress.at(address).summary->transmitted, 0);
        QCOMPARE(p.recorder.error(QStringLiteral("127.0.0.1")), std::nullopt);
    }

    void thousandsOfNodesAllAnswer()
    {
        // Sends are paced so that the replies never overflow the socket's
        // receive queue: every loopback address must answer.
        QString why;
        if (!canOpen(PingMethod::DatagramSocket, &why) && !canOpen(PingMethod::RawSocket, &why))
            QSKIP(qPrintable(QStringLiteral("no ICMP socket here: ") + why));
        RealProbe p;
        QList<QString> addresses;
        for (int i = 0; i < 3000; ++i)
            addresses << QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
        p.probe.start(addresses);
        QVERIFY(p.recorder.waitFinished(15000));
        QCOMPARE(p.recorder.contractFaults, QStringList());
        QCOMPARE(int(p.recorder.byAddress.size()), addresses.size());
        // Collects the failures instead of stopping at the first, so the comparison below shows
        // how many addresses were lost.
        QStringList unanswered;
        for (const auto &[address, report] : p.recorder.byAddress)
            if (report.reply->error)
                unanswered << address;
        QCOMPARE(unanswered.size(), 0);
        qInfo("3000 loopback nodes answered in %lld ms", p.recorder.finishedAtMs);
    }
};

int main(int argc, char **argv)
{
    // Comes before QCoreApplication, so that what Qt sets up already belongs to the new namespace.
    // If it fails, the tests still run and skip what they cannot do.
    g_privateNetwork = enterPrivateNetwork(&g_privateNetworkNote);
    QCoreApplication app(argc, argv);
    TstLatencyProbeSocket test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_latency_probe_socket.moc"
