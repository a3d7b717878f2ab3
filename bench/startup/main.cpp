// Start-up of the client against a reference window: the time from starting
// the process to the first frame of the home skin on screen, the time until
// the client answers input again (the work it queued up to that frame is
// done), and the peak resident memory one second later. The client (each
// skin, signed in as a free user with the service's nodes stored) and the
// reference, a bare Material window with a list of 1000 rows, run
// alternately as child processes; the medians and the ratios are printed.
//
//   bench_startup [--rounds 7] [--nodes 1000] [--flavours quarnixvpn,fennoxvpn,pellacorvpn]
//
// The platform comes from the environment, as for any Qt program:
//   QT_QPA_PLATFORM=offscreen bench_startup
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb bench_startup
#include "bench_client.h"
#include "bench_setup.h"
#include "process_cpu.h"
#include "stats.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {
constexpr int kFrameLimitMs = 30000;
constexpr int kAfterFrameMs = 1000;

struct Sample {
    double firstFrameMs = 0; // the home's first frame is on screen
    double idleMs = 0;       // the client answers input again
    double peakRssMiB = 0;
};

// Starts this program with `arguments` and waits for its "home-frame" and
// "home-frame idle" lines.
std::optional<Sample> measure(const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    std::optional<Sample> sample;
    QByteArray out;
    while (process.waitForReadyRead(kFrameLimitMs)) {
        out += process.readAllStandardOutput();
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (!sample && out.contains("home-frame\n"))
            sample = Sample{now, 0, 0};
        if (sample && out.contains("home-frame idle\n")) {
            sample->idleMs = now;
            break;
        }
    }
    if (sample && sample->idleMs > 0) {
        QThread::msleep(kAfterFrameMs);
        sample->peakRssMiB = peakRssMiB(process.processId()).value_or(0);
    } else {
        std::fprintf(stderr, "%s showed no home frame\n", qPrintable(arguments.join(' ')));
        sample.reset();
    }
    endChild(process);
    return sample;
}
} // namespace

int main(int argc, char **argv)
{
    if (bench::isClientRun(argc, argv))
        return bench::runClient(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--reference") == 0)
            return bench::runReference(argc, argv, "qrc:/bench/reference_list.qml", true);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("runs of each"), QStringLiteral("n"),
                                          QStringLiteral("7"));
    parser.addOption(roundsOption);
    BenchSetup::addOptions(parser);
    parser.addHelpOption();
    parser.process(app);
    const int rounds = parser.value(roundsOption).toInt();

    BenchSetup setup;
    if (const QString error = setup.start(parser); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList flavours = setup.flavours();
    std::printf("start-up on %s: %d rounds, %d nodes\n", qPrintable(setup.platform()), rounds, setup.nodes());

    QList<QPair<QString, QStringList>> cases{{QStringLiteral("reference"), {QStringLiteral("--reference")}}};
    for (const QString &flavour : flavours)
        cases.append({flavour, {QStringLiteral("--client"), flavour}});
    QMap<QString, QList<double>> times, idle, memory;
    for (int round = 1; round <= rounds; ++round) {
        for (const auto &[name, arguments] : std::as_const(cases)) {
            const auto s = measure(arguments, setup.environment());
            if (!s)
                return 1;
            times[name] << s->firstFrameMs;
            idle[name] << s->idleMs;
            memory[name] << s->peakRssMiB;
            std::printf("round %d: %-12s first frame %6.0f ms, idle %6.0f ms, peak RSS %5.1f MiB\n", round,
                        qPrintable(name), s->firstFrameMs, s->idleMs, s->peakRssMiB);
            std::fflush(stdout);
        }
    }
    const double refTime = bench::median(times.value(QStringLiteral("reference")));
    const double refRss = bench::median(memory.value(QStringLiteral("reference")));
    std::printf("\nmedians (reference %.0f ms, %.1f MiB; memory goal %.1f MiB = 1.2 x reference + 10):\n", refTime,
                refRss, 1.2 * refRss + 10);
    for (const auto &[name, arguments] : std::as_const(cases)) {
        const double t = bench::median(times.value(name));
        const double i = bench::median(idle.value(name));
        const double m = bench::median(memory.value(name));
        std::printf("  %-12s %6.0f ms  ratio %.2f   idle %6.0f ms   %5.1f MiB  ratio %.2f\n", qPrintable(name), t,
                    refTime > 0 ? t / refTime : 0.0, i, m, refRss > 0 ? m / refRss : 0.0);
    }
    return 0;
}
