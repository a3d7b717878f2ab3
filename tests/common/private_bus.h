#pragma once

// A private D-Bus daemon for one test: its socket lives in a short private
// directory (see SocketDir), so the test runs from a checkout at any depth.
// start() answers at once when the daemon cannot run, with why.
#include "platform/socket_dir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace qx::test {

class PrivateBus {
public:
    static constexpr int kStartLimitMs = 10000;

    ~PrivateBus() { stop(); }

    // Empty on success, otherwise what went wrong. The daemon runs the
    // session configuration, which lets every client own names.
    QString start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        QString error;
        const QString socket = m_dir.socketPath(QStringLiteral("bus"), &error);
        if (socket.isEmpty())
            return error;
        m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                 QStringLiteral("--address=unix:path=") + socket});
        if (!m_process.waitForStarted())
            return QStringLiteral("dbus-daemon did not start: ") + m_process.errorString();
        const QDeadlineTimer deadline(kStartLimitMs);
        while (!QFile::exists(socket)) {
            if (m_process.state() == QProcess::NotRunning)
                return QStringLiteral("dbus-daemon exited (code %1) before listening on %2")
                    .arg(m_process.exitCode())
                    .arg(socket);
            if (deadline.hasExpired())
                return QStringLiteral("dbus-daemon did not listen on %1 within %2 ms").arg(socket).arg(kStartLimitMs);
            QTest::qWait(20);
        }
        m_address = QStringLiteral("unix:path=") + socket;
        return {};
    }

    QString address() const { return m_address; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished();
    }

private:
    SocketDir m_dir{QStringLiteral("qx-bus")};
    QProcess m_process;
    QString m_address;
};

} // namespace qx::test
