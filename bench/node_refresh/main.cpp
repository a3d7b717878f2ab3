// bench_node_refresh [count]: one node list refresh of `count` (1000) allowed
// loopback nodes served by a private quarnix-service.
#include "service_nodes.h"
#include "service_process.h"

#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/node_selection.h"
#include "platform/latency_probe.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "zephyx_vpn_method_channel.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace qx;

namespace {
constexpr int kDefaultCount = 1000;
constexpr auto kGroup = "bench";

// User plus system time of this process, all threads together, in microseconds. The service runs
// as a process of its own and is not included.
qint64 cpuUs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// 127.1.0.1, 127.1.0.2, ...: all answer on the loopback interface.
QString address(int i) { return QStringLiteral("127.1.%1.%2").arg(1 + i / 250).arg(1 + i % 250); }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number, or is below 1, becomes 1 node; no argument gives the
    // default.
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : kDefaultCount;

    test::ServiceProcess service;
    if (!service.isReady()) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    QList<test::ServiceNode> nodes;
    for (int i = 0; i < count; ++i)
        nodes.append({address(i), QLatin1String(kGroup)});
    if (const QString error = test::setServiceNodes(service, {QLatin1String(kGroup)}, nodes); !error.isEmpty()) {
        std::fprintf(stderr, "nodes: %s\n", qPrintable(error));
        return 1;
    }

    // Has to come before the refresh, which would otherwise not be directed at the private service
    // and its CA file.
    seams::setBuildSettings(BuildSettings::withOverrides(
        {{QStringLiteral("service_host"), service.apiHost()}, {QStringLiteral("service_ca_file"), service.caFile()}}));
    globals().packageInfo = buildPackageInfo();
    // The order of these declarations matters: locals are destroyed in reverse, so the model goes
    // before the store it points to, and the store before its directory.
    QTemporaryDir dir;
    PreferenceStore store(dir.path());
    zephyx::MethodChannelZephyxVpn noPlugin;
    DataModel model(&store, nullptr, noPlugin);
    // The user is filled in by hand, without a sign-in. The allowed group has to be the one the
    // nodes were registered under, as the refresh is meant to cover allowed nodes.
    model.setUserInfo({{QStringLiteral("email"), QStringLiteral("bench@example.com")},
                       {QStringLiteral("allow_groups"),
                        QJsonArray{QJsonObject{{QStringLiteral("allow_group"), QLatin1String(kGroup)}}}}});

    // The real probe; only its method is noted.
    QString method = QStringLiteral("none");
    // Installed before the refresh, so that the probe made for it comes from here. `method` is
    // captured by reference and has to outlive every probe.
    setLatencyProbeFactory([&method] {
        auto *probe = new LatencyProbe();
        QObject::connect(probe, &LatencyProbe::replied, probe, [probe, &method](const PingReply &) {
            if (const auto m = probe->method())
                method = pingMethodName(*m);
        });
        return probe;
    });

    QElapsedTimer wall;
    wall.start();
    const qint64 cpuBefore = cpuUs();
    // Blocks until the refresh is complete but keeps the event loop running, so network answers
    // and probe replies are still handled. The clocks around it enclose nothing but this call.
    QCoro::waitFor(model.update_nodeList());
    const qint64 cpu = cpuUs() - cpuBefore;
    const qint64 elapsed = wall.elapsed();

    int measured = 0;
    int failed = 0;
    int missing = 0;
    for (const QJsonValue &v : model.nodeList()) {
        // Sorts each node into one of three counts: no number at all is missing, 0 or more is a
        // measured time, and a negative value such as -1 is a node that gave no answer.
        const QJsonValue ping = v.toObject().value(QStringLiteral("pingms"));
        if (!ping.isDouble())
            ++missing;
        else if (ping.toInt() >= 0)
            ++measured;
        else
            ++failed;
    }
    std::printf("nodes stored:            %lld of %d\n", qlonglong(model.nodeList().size()), count);
    std::printf("pingms within 1500 ms:   %d\n", measured);
    std::printf("pingms -1 (no answer):   %d\n", failed);
    std::printf("no pingms:               %d\n", missing);
    std::printf("probe method:            %s\n", qPrintable(method));
    std::printf("refresh wall time:       %lld ms\n", elapsed);
    std::printf("client CPU for refresh:  %.1f ms\n", double(cpu) / 1000.0);
    // The exit code depends only on how many nodes were stored; unanswered pings are reported but
    // do not fail the run.
    return model.nodeList().size() == count ? 0 : 1;
}
