// The client at rest against a reference window. Both run as child
// processes in one private profile: the client signed in as a free user with
// the service's nodes stored, on its home tab, disconnected; the reference a
// Material window of the same size that draws only the quota gauge's two
// waves. After a settling time the CPU each uses over a window of seconds is
// measured; the two run alternately, and the medians and their ratio are
// printed.
//
//   bench_at_rest [--seconds 10] [--rounds 3] [--nodes 1000] [--settle 6]
//
// The platform comes from the environment, as for any Qt program:
//   QT_QPA_PLATFORM=offscreen bench_at_rest
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb bench_at_rest
#include "process_cpu.h"
#include "profile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kStartLimitMs = 10000;
constexpr int kStopLimitMs = 3000;

struct Sample {
    double cpuPercent = 0;
    double peakRssMiB = 0;
};

int runReference(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine(QUrl(QStringLiteral("qrc:/bench/reference.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}

// Starts `program`, lets it settle, measures its CPU over `seconds`, ends it.
std::optional<Sample> measure(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                              int settleSeconds, int seconds)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(kStartLimitMs)) {
        std::fprintf(stderr, "cannot start %s: %s\n", qPrintable(program), qPrintable(process.errorString()));
        return std::nullopt;
    }
    QThread::sleep(settleSeconds);
    const auto before = processCpuTime(process.processId());
    QThread::sleep(seconds);
    const auto after = processCpuTime(process.processId());
    const auto rss = peakRssMiB(process.processId());
    process.terminate();
    if (!process.waitForFinished(kStopLimitMs)) {
        process.kill();
        process.waitForFinished();
    }
    if (!before || !after) {
        std::fprintf(stderr, "%s ended before it was measured\n", qPrintable(program));
        return std::nullopt;
    }
    return Sample{100.0 * (after->seconds - before->seconds) / seconds, rss.value_or(0)};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}
} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--reference") == 0)
            return runReference(argc, argv);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("measured window"),
                                           QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("runs of each"), QStringLiteral("n"),
                                          QStringLiteral("3"));
    const QCommandLineOption nodesOption(QStringLiteral("nodes"), QStringLiteral("stored nodes"), QStringLiteral("n"),
                                         QStringLiteral("1000"));
    const QCommandLineOption settleOption(QStringLiteral("settle"), QStringLiteral("seconds before measuring"),
                                          QStringLiteral("s"), QStringLiteral("6"));
    parser.addOptions({secondsOption, roundsOption, nodesOption, settleOption});
    parser.addHelpOption();
    parser.process(app);
    const int seconds = parser.value(secondsOption).toInt();
    const int rounds = parser.value(roundsOption).toInt();
    const int settle = parser.value(settleOption).toInt();

    qx::test::ServiceProcess service;
    if (!service.isReady()) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    BenchProfile profile(service);
    if (const QString error = profile.prepare(parser.value(nodesOption).toInt()); !error.isEmpty()) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        return 1;
    }
    const QString platform = profile.environment().value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"));
    std::printf("at rest on %s: %d rounds of %d s after %d s, %s nodes\n", qPrintable(platform), rounds, seconds,
                settle, qPrintable(parser.value(nodesOption)));

    QList<double> reference, client;
    for (int round = 1; round <= rounds; ++round) {
        const auto r = measure(QCoreApplication::applicationFilePath(), {QStringLiteral("--reference")},
                               profile.environment(), settle, seconds);
        const auto c = measure(QStringLiteral(QUARNIX_APP_BINARY), {}, profile.environment(), settle, seconds);
        if (!r || !c)
            return 1;
        reference << r->cpuPercent;
        client << c->cpuPercent;
        std::printf("round %d: reference %5.1f %% of a core (%.0f MiB), client %5.1f %% (%.0f MiB)\n", round,
                    r->cpuPercent, r->peakRssMiB, c->cpuPercent, c->peakRssMiB);
        std::fflush(stdout);
    }
    const double ref = median(reference);
    const double cli = median(client);
    std::printf("median: reference %.1f %%, client %.1f %%, ratio %.2f\n", ref, cli, ref > 0 ? cli / ref : 0.0);
    return 0;
}
