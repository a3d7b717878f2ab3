#include "command_runner.h"

#include "logger/logger.h"

#include <QCoroSignal>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace qx {

namespace {
// QCoro resumes an awaiting coroutine from inside the signal it waited for,
// and the coroutine may end there; deleting the sender then would pull it
// out from under its own signal. So the objects go when the event loop is
// back, and no wait here uses QCoro's timed awaiters, whose time-out timer
// is deleted the same way.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
template <typename T> using LaterPtr = std::unique_ptr<T, DeleteLater>;
} // namespace

QCoro::Task<CommandResult> CommandRunner::run(QString program, QStringList arguments, RunOptions)
{
    return run(std::move(program), std::move(arguments));
}

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments)
{
    return run(std::move(program), std::move(arguments), RunOptions{});
}

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments, RunOptions options)
{
    CommandResult result;
    LaterPtr<QProcess> process(new QProcess);
    process->setProgram(program);
    process->setArguments(arguments);
    // Past its time-out, the program is killed; the waits below then end as
    // for any other program that died.
    LaterPtr<QTimer> deadline(new QTimer);
    deadline->setSingleShot(true);
    QObject::connect(deadline.get(), &QTimer::timeout, process.get(), [&result, &process, &options, &program] {
        logger().warning(QVariantList{QStringLiteral("command timed out, killing it"), program,
                                      QStringLiteral("%1 ms").arg(options.timeout.count())});
        result.timedOut = true;
        process->kill();
    });
    deadline->start(options.timeout);
    process->start(QIODevice::ReadWrite);
    // waitForStarted() on a missing binary would wait for its whole time-out,
    // so follow the state instead.
    while (process->state() == QProcess::Starting)
        co_await qCoro(process.get(), &QProcess::stateChanged);
    if (process->error() == QProcess::FailedToStart) {
        deadline->stop();
        co_return result;
    }
    result.started = true;
    // The input goes in one piece; closing the channel tells the program
    // that there is no more (and a program that reads none never waits).
    if (!options.standardInput.isEmpty())
        process->write(options.standardInput);
    process->closeWriteChannel();
    if (process->state() != QProcess::NotRunning)
        co_await qCoro(process.get(), &QProcess::finished);
    deadline->stop();
    result.stdOut = process->readAllStandardOutput();
    result.stdErr = process->readAllStandardError();
    result.exitCode = !result.timedOut && process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    co_return result;
}

QCoro::Task<CommandResult> FakeCommandRunner::run(QString program, QStringList arguments)
{
    return run(std::move(program), std::move(arguments), RunOptions{});
}

QCoro::Task<CommandResult> FakeCommandRunner::run(QString program, QStringList arguments, RunOptions options)
{
    m_calls.append({program, arguments, options});
    if (!m_handler) {
        CommandResult ok;
        ok.started = true;
        ok.exitCode = 0;
        co_return ok;
    }
    co_return m_handler(program, arguments);
}

} // namespace qx
