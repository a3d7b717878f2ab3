// The client at rest against a reference window. All run as child processes
// in one private profile: the client of each skin signed in as a free user
// with the service's nodes stored, on its home page, disconnected, connected
// (the VPN platform faked in the child) and minimized; the reference a
// Material window of the same size that draws only the quota gauge's two
// waves. After a settling time the CPU each uses over a window of seconds is
// measured; they run alternately, and the medians and the ratios to the
// reference are printed.
//
//   bench_at_rest [--seconds 10] [--rounds 3] [--nodes 1000] [--settle 6]
//                 [--flavours quarnixvpn,fennoxvpn,pellacorvpn]
//
// The platform comes from the environment, as for any Qt program:
//   QT_QPA_PLATFORM=offscreen bench_at_rest
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb bench_at_rest
#include "bench_client.h"
#include "bench_setup.h"
#include "process_cpu.h"
#include "stats.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {
constexpr int kStartLimitMs = 10000;

struct Sample {
    double cpuPercent = 0;
    double peakRssMiB = 0;
};

// Starts this program with `arguments`, lets it settle, measures its CPU
// over `seconds`, ends it.
std::optional<Sample> measure(const QStringList &arguments, const QProcessEnvironment &env, int settleSeconds,
                              int seconds)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForStarted(kStartLimitMs)) {
        std::fprintf(stderr, "cannot start %s: %s\n", qPrintable(arguments.join(' ')),
                     qPrintable(process.errorString()));
        return std::nullopt;
    }
    QThread::sleep(settleSeconds);
    const auto before = processCpuTime(process.processId());
    QThread::sleep(seconds);
    const auto after = processCpuTime(process.processId());
    const auto rss = peakRssMiB(process.processId());
    endChild(process);
    if (!before || !after) {
        std::fprintf(stderr, "%s ended before it was measured\n", qPrintable(arguments.join(' ')));
        return std::nullopt;
    }
    return Sample{100.0 * (after->seconds - before->seconds) / seconds, rss.value_or(0)};
}
} // namespace

int main(int argc, char **argv)
{
    if (bench::isClientRun(argc, argv))
        return bench::runClient(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--reference") == 0)
            return bench::runReference(argc, argv, "qrc:/bench/reference.qml", false);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("measured window"),
                                           QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("runs of each"), QStringLiteral("n"),
                                          QStringLiteral("3"));
    const QCommandLineOption settleOption(QStringLiteral("settle"), QStringLiteral("seconds before measuring"),
                                          QStringLiteral("s"), QStringLiteral("6"));
    parser.addOptions({secondsOption, roundsOption, settleOption});
    BenchSetup::addOptions(parser);
    parser.addHelpOption();
    parser.process(app);
    const int seconds = parser.value(secondsOption).toInt();
    const int rounds = parser.value(roundsOption).toInt();
    const int settle = parser.value(settleOption).toInt();

    BenchSetup setup;
    if (const QString error = setup.start(parser); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList flavours = setup.flavours();
    std::printf("at rest on %s: %d rounds of %d s after %d s, %d nodes\n", qPrintable(setup.platform()), rounds,
                seconds, settle, setup.nodes());

    // The cases, each a name and the child's arguments; the reference first.
    QList<QPair<QString, QStringList>> cases{{QStringLiteral("reference"), {QStringLiteral("--reference")}}};
    for (const QString &flavour : flavours) {
        const QStringList client{QStringLiteral("--client"), flavour};
        cases.append({flavour + QStringLiteral(" disconnected"), client});
        cases.append({flavour + QStringLiteral(" connected"), client + QStringList{QStringLiteral("--connected")}});
        cases.append({flavour + QStringLiteral(" minimized"), client + QStringList{QStringLiteral("--minimized")}});
    }
    QMap<QString, QList<double>> cpu;
    for (int round = 1; round <= rounds; ++round) {
        for (const auto &[name, arguments] : std::as_const(cases)) {
            const auto s = measure(arguments, setup.environment(), settle, seconds);
            if (!s)
                return 1;
            cpu[name] << s->cpuPercent;
            std::printf("round %d: %-26s %6.1f %% of a core (%.0f MiB)\n", round, qPrintable(name), s->cpuPercent,
                        s->peakRssMiB);
            std::fflush(stdout);
        }
    }
    const double reference = bench::median(cpu.value(QStringLiteral("reference")));
    std::printf("\nmedians (%% of a core; ratio to the reference %.1f %%):\n", reference);
    for (const auto &[name, arguments] : std::as_const(cases)) {
        const double m = bench::median(cpu.value(name));
        std::printf("  %-26s %6.1f %%   ratio %.2f\n", qPrintable(name), m, reference > 0 ? m / reference : 0.0);
    }
    return 0;
}
