/*
 * Prints timed PASS/FAIL lines and supplies the waits and probes behind them. The clock and the
 * failure count are shared by the whole process, so startClock must run before the first say.
 * waitUntil and the timer of the command line watch make progress only while a Qt event loop runs.
 */
#include "e2e_checks.h"

#include "platform/seams.h"

#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace e2e {

namespace {
constexpr std::chrono::milliseconds kPollStep{50};
constexpr auto kShownCommandLine = 40;

QElapsedTimer g_clock;
int g_failures = 0;
} // namespace

void startClock() { g_clock.start(); }

void say(const QString &line)
{
    std::printf("[%7.3fs] %s\n", g_clock.nsecsElapsed() / 1e9, line.toUtf8().constData());
    std::fflush(stdout);
}

void check(bool ok, const QString &what)
{
    say((ok ? QStringLiteral("PASS: ") : QStringLiteral("FAIL: ")) + what);
    if (!ok)
        ++g_failures;
}

int failures() { return g_failures; }

QCoro::Task<bool> waitUntil(std::function<bool()> done, std::chrono::milliseconds limit)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // The condition is tested before the limit, so it is tried at least once; with a 2000 ms
        // limit, a miss at 1990 ms still gets another try about 50 ms later.
        if (std::chrono::milliseconds(t.elapsed()) > limit)
            co_return false;
        co_await QCoro::sleepFor(kPollStep);
    }
    co_return true;
}

QCoro::Task<bool> ping(QString address)
{
    const QStringList arguments{QStringLiteral("-c"),
                                QStringLiteral("2"),
                                QStringLiteral("-i"),
                                QStringLiteral("0.2"),
                                QStringLiteral("-W"),
                                QStringLiteral("2"),
                                address};
    const qx::CommandResult r = co_await qx::seams::commandRunner().run(QStringLiteral("ping"), arguments);
    co_return r.started &&r.exitCode == 0;
}

CommandLineWatch::CommandLineWatch(QByteArray secret)
    : m_secret(std::move(secret))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { scan(); });
    m_timer.start(kInterval);
    // The timer first fires after 25 ms; this scan covers the time before.
    scan();
}

void CommandLineWatch::scan()
{
    ++m_scans;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        if (!pid.front().isDigit())
            continue;
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A process may end between the listing and the open.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        m_seen.insert(pid);
        const QByteArray cmdline = f.readAll();
        // Runs on every scan, so a process that lives through several can be listed several times,
        // while m_seen counts its pid once.
        if (cmdline.contains(m_secret))
            m_leaks << pid + QLatin1Char(' ')
                           + QString::fromUtf8(cmdline).replace(QChar(0), QChar(' ')).left(kShownCommandLine);
    }
}

} // namespace e2e
