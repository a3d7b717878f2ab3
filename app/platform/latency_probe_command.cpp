/*
 * Runs one ping process per echo request and turns its exit code and printed time into the
 * transport's signals. send() only takes a slot and starts the coroutine run(), which frees the
 * slot when the process ends and then reports echoReplied or echoFailed. If all slots were taken
 * at that moment, writable() follows, so that a sender told Busy can go on.
 */
#include "latency_probe_command.h"

#include "json_number.h"
#include "seams.h"
#include "task_group.h"

#include <QPointer>
#include <QRegularExpression>

namespace qx {

namespace {
const QString kProgram = QStringLiteral("ping");
constexpr int kExitNoReply = 1;
} // namespace

std::optional<qint64> pingOutputRttUs(const QByteArray &output)
{
    // The first match counts: "time=12.3 ms" gives 12.3 * 1000 = 12300 us.
    static const QRegularExpression time(QStringLiteral(R"(time[=<]([0-9]+(?:\.[0-9]+)?) ?(ms|us|µs|s)\b)"));
    const auto match = time.match(QString::fromUtf8(output));
    if (!match.hasMatch())
        return std::nullopt;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    const double scale = unit == QLatin1String("s") ? 1e6 : unit == QLatin1String("ms") ? 1e3 : 1.0;
    return saturatedInteger(value * scale);
}

// Rounds up to whole seconds, at least 1: 1000 ms gives 1999 / 1000 = 1, 1001 ms gives 2.
PingCommandTransport::PingCommandTransport(std::chrono::milliseconds replyTimeout)
    : m_waitSeconds(std::max<int>(1, int((replyTimeout.count() + 999) / 1000)))
{
}

QStringList PingCommandTransport::arguments(Ipv4 address) const
{
    // -n: numeric output, so that printing a reply never asks a resolver.
    return {QStringLiteral("-n"),
            QStringLiteral("-c"),
            QStringLiteral("1"),
            QStringLiteral("-W"),
            QString::number(m_waitSeconds),
            QStringLiteral("-t"),
            QString::number(kEchoTimeToLive),
            ipv4Text(address)};
}

EchoTransport::SendResult PingCommandTransport::send(Ipv4 address, quint16 sequence)
{
    if (m_running >= kMaxRunning)
        return {SendStatus::Busy};
    ++m_running;
    detach(QStringLiteral("ping"), run(address, sequence)); // reports through signals
    return {SendStatus::Sent};
}

QCoro::Task<> PingCommandTransport::run(Ipv4 address, quint16 sequence)
{
    // The transport may be deleted while ping runs, so no member is touched after the co_await
    // before this pointer is checked.
    QPointer<PingCommandTransport> self(this);
    const CommandResult result = co_await seams::commandRunner().run(kProgram, arguments(address));
    if (!self)
        co_return;
    // Tests the count before the decrement: 64 gives true and leaves 63.
    const bool wasFull = m_running-- >= kMaxRunning;
    const QByteArray output = result.stdOut + result.stdErr;
    if (!result.started) {
        emit echoFailed(address, sequence, PingError::SendFailed);
    } else if (result.exitCode == 0) {
        // Without a readable time the reply still counts; -1 makes the probe measure from its own
        // send stamp.
        if (const auto rtt = pingOutputRttUs(result.stdOut))
            emit echoReplied(address, sequence, monotonicUs(), *rtt);
        else
            emit echoReplied(address, sequence, monotonicUs(), -1);
    } else if (result.exitCode == kExitNoReply) {
        // The missing first letter lets both "Unreachable" and "unreachable" match.
        emit echoFailed(address, sequence,
                        output.contains("nreachable") ? PingError::Unreachable : PingError::TimedOut);
    } else {
        emit echoFailed(address, sequence, PingError::SendFailed);
    }
    // A slot of the report above may have deleted this object, hence the second check.
    if (self && wasFull)
        emit self->writable();
}

} // namespace qx
