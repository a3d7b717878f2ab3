#include "command_runner.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QPointer>
#include <QProcess>

#include <memory>

namespace qx {

namespace {
constexpr auto kStartTimeout = std::chrono::seconds(10);
}

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments)
{
    CommandResult result;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->start(QIODevice::ReadOnly);
    // waitForStarted() on a missing binary would wait for its whole time-out,
    // so follow the state instead.
    while (process->state() == QProcess::Starting) {
        const auto state = co_await qCoro(process.get(), &QProcess::stateChanged, kStartTimeout);
        if (!state)
            break;
    }
    if (process->error() == QProcess::FailedToStart)
        co_return result;
    result.started = true;
    if (process->state() != QProcess::NotRunning)
        co_await qCoro(process.get()).waitForFinished(-1);
    result.stdOut = process->readAllStandardOutput();
    result.stdErr = process->readAllStandardError();
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    co_return result;
}

QCoro::Task<CommandResult> FakeCommandRunner::run(QString program, QStringList arguments)
{
    m_calls.append({program, arguments});
    if (!m_handler) {
        CommandResult ok;
        ok.started = true;
        ok.exitCode = 0;
        co_return ok;
    }
    co_return m_handler(program, arguments);
}

} // namespace qx
