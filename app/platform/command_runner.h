#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace qx {

// How long an outside command may run before it is killed, unless its caller
// says otherwise. Long enough for a slow PowerShell start or a busy
// NetworkManager; short enough that a hung command never holds a caller for good.
constexpr std::chrono::milliseconds kDefaultCommandTimeout{std::chrono::seconds(30)};

struct CommandResult {
    bool started = false; // false when the program could not be started at all
    int exitCode = -1;    // -1 when the program did not exit normally
    QByteArray stdOut;
    QByteArray stdErr;
    bool timedOut = false; // killed because it ran past its time-out
};

struct RunOptions {
    std::chrono::milliseconds timeout = kDefaultCommandTimeout;
    // Written to the program's standard input, which is then closed. Secrets
    // go this way: unlike arguments, other local users cannot read it.
    QByteArray standardInput;
};

// Runs outside programs. Arguments are always handed over as a list, never
// through a shell, so no value can change what runs.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // With the default time-out and nothing on standard input.
    virtual QCoro::Task<CommandResult> run(QString program, QStringList arguments) = 0;
    // With the caller's options. Runners that take none (simple test fakes)
    // answer as the plain run() does.
    virtual QCoro::Task<CommandResult> run(QString program, QStringList arguments, RunOptions options);
};

// The real runner on QProcess.
class ProcessCommandRunner final : public CommandRunner {
public:
    QCoro::Task<CommandResult> run(QString program, QStringList arguments) override;
    QCoro::Task<CommandResult> run(QString program, QStringList arguments, RunOptions options) override;
};

// A runner for tests: answers from a function and records every call.
class FakeCommandRunner final : public CommandRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        RunOptions options;
    };
    using Handler = std::function<CommandResult(const QString &, const QStringList &)>;

    explicit FakeCommandRunner(Handler handler = {})
        : m_handler(std::move(handler))
    {
    }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<Call> &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    QCoro::Task<CommandResult> run(QString program, QStringList arguments) override;
    QCoro::Task<CommandResult> run(QString program, QStringList arguments, RunOptions options) override;

private:
    Handler m_handler;
    QList<Call> m_calls;
};

} // namespace qx
