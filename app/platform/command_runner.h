#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace qx {

struct CommandResult {
    bool started = false; // false when the program could not be started at all
    int exitCode = -1;    // -1 when the program did not exit normally
    QByteArray stdOut;
    QByteArray stdErr;
};

// Runs outside programs. Arguments are always handed over as a list, never
// through a shell, so no value can change what runs.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    virtual QCoro::Task<CommandResult> run(QString program, QStringList arguments) = 0;
};

// The real runner on QProcess.
class ProcessCommandRunner final : public CommandRunner {
public:
    QCoro::Task<CommandResult> run(QString program, QStringList arguments) override;
};

// A runner for tests: answers from a function and records every call.
class FakeCommandRunner final : public CommandRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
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

private:
    Handler m_handler;
    QList<Call> m_calls;
};

} // namespace qx
