// Latency probe benchmark: one round over N loopback addresses 127.0.x.y.
//
//   bench_latency_probe [--count N] [--method auto|datagram|raw|command]
//                       [--burst B] [--private-network]
//
// --private-network first moves the process into a network namespace of its
// own (needs root) and allows datagram ICMP sockets for its group there.
#include "platform/latency_probe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kWindowMs = 1500; // how long the node list refresh waits for answers
// Keeps the last part of an address within 1 to 250, clear of 0 and 255.
constexpr int kAddressesPerBlock = 250;

// User plus system time in seconds. With RUSAGE_CHILDREN it covers only children that have ended
// and been waited for.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Has to run before the probe opens its sockets, because a socket stays in the namespace it was
// created in. The result tells whether the loopback interface came up, without which no address
// here would answer.
bool enterPrivateNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0) {
        std::perror("unshare(CLONE_NEWNET)");
        return false;
    }
    // Any socket will do as a handle for the interface requests. A new namespace starts with its
    // loopback interface down.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // Reads the current flags first and adds IFF_UP to them, so the others are written back
    // unchanged. The && chain stops at the first step that fails.
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0
                    && (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0)
        ::close(fd);
    // The file takes the lowest and highest group allowed to open ICMP datagram sockets; writing
    // the same id twice, as in "0 0" for root, allows just this group.
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ping_group_range"));
    const QByteArray gid = QByteArray::number(::getgid());
    if (range.open(QIODevice::WriteOnly))
        range.write(gid + ' ' + gid + '\n');
    return up;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"count", "Number of loopback addresses.", "N", "1000"});
    parser.addOption({"method", "auto, datagram, raw or command.", "method", "auto"});
    parser.addOption(
        {"burst", "Echo requests sent per event-loop turn.", "B", QString::number(qx::LatencyProbe::kSendBurst)});
    parser.addOption({"private-network", "Run in a network namespace of its own."});
    parser.process(app);

    if (parser.isSet("private-network") && !enterPrivateNetwork())
        return 2;
    // 250 * 250 = 62500 addresses keep the third part at 249 or less. Text that is not a number
    // reads as 0 and becomes 1.
    const int count = std::clamp(parser.value("count").toInt(), 1, 250 * 250);
    QList<QString> addresses;
    for (int i = 0; i < count; ++i)
        addresses << QStringLiteral("127.0.%1.%2").arg(i / kAddressesPerBlock).arg(i % kAddressesPerBlock + 1);

    qx::LatencyProbe probe;
    // "auto", like any name not matched below, leaves the probe's own choice of methods in place.
    const QString method = parser.value("method");
    if (method == "datagram")
        probe.setMethods({qx::PingMethod::DatagramSocket});
    else if (method == "raw")
        probe.setMethods({qx::PingMethod::RawSocket});
    else if (method == "command")
        probe.setMethods({qx::PingMethod::Command});
    probe.setSendBurst(parser.value("burst").toInt());

    QElapsedTimer clock;
    int inWindow = 0, answered = 0, failed = 0;
    qint64 rttSumUs = 0, rttMaxUs = 0, lastReplyMs = 0;
    std::optional<qx::PingMethod> used;
    QObject::connect(&probe, &qx::LatencyProbe::replied, [&](const qx::PingReply &reply) {
        used = probe.method();
        // A failed address counts neither as answered nor in the round-trip figures, so the mean
        // covers real answers only.
        if (reply.error) {
            ++failed;
            return;
        }
        ++answered;
        lastReplyMs = clock.elapsed();
        if (lastReplyMs <= kWindowMs)
            ++inWindow;
        rttSumUs += reply.rttUs;
        rttMaxUs = std::max(rttMaxUs, reply.rttUs);
    });
    // -1 means that the window has not closed yet; 0 would be a valid count.
    int answeredInWindow = -1;
    double cpuInWindow = 0;
    // Baselines taken before the round, so the cost of start-up is left out of the figures.
    const double cpuStart = cpuSeconds(RUSAGE_SELF), childStart = cpuSeconds(RUSAGE_CHILDREN);
    // Takes a snapshot when the window closes, while the round may still be going on.
    QTimer::singleShot(kWindowMs, [&] {
        answeredInWindow = inWindow;
        cpuInWindow = cpuSeconds(RUSAGE_SELF) - cpuStart;
    });
    QObject::connect(&probe, &qx::LatencyProbe::finished, &app, [&] {
        // The round ended before the window did, so the timer has not fired: the figures up to now
        // are the window's figures.
        if (answeredInWindow < 0) {
            answeredInWindow = inWindow;
            cpuInWindow = cpuSeconds(RUSAGE_SELF) - cpuStart;
        }
        const qint64 roundMs = clock.elapsed();
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpuStart;
        const double childCpu = cpuSeconds(RUSAGE_CHILDREN) - childStart;
        std::printf("method:                 %s\n", used ? qPrintable(qx::pingMethodName(*used)) : "none");
        std::printf("addresses:              %d (burst %s)\n", count, qPrintable(parser.value("burst")));
        std::printf("answered within %d ms: %d\n", kWindowMs, answeredInWindow);
        std::printf("answered in all:        %d, failed %d, last answer at %lld ms, round over at %lld ms\n", answered,
                    failed, lastReplyMs, roundMs);
        std::printf("round-trip time:        mean %.0f us, max %lld us\n", answered ? double(rttSumUs) / answered : 0.0,
                    rttMaxUs);
        std::printf("CPU time (getrusage):   %.3f s for the round (%.3f s in the window), children %.3f s\n", cpu,
                    cpuInWindow, childCpu);
        // Succeeds only when every address answered within the window; a late answer is printed
        // above but still gives exit code 1.
        QCoreApplication::exit(answeredInWindow == count ? 0 : 1);
    });
    // Started right before the probe, as reply times and the round's length are read from this
    // clock.
    clock.start();
    probe.start(addresses);
    return app.exec();
}
