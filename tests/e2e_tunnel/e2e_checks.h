#pragma once
// What the end-to-end driver checks with: PASS/FAIL lines, a recorder of the
// plugin's state stream, bounded waits, a watch over every process's command
// line, and a ping.
#include "state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

namespace e2e {

// Time since the driver started, in front of every line.
void startClock();
void say(const QString &line);
// Says PASS or FAIL and counts the failures.
void check(bool ok, const QString &what);
int failures();

// Every event of the plugin's state stream, in the order it came.
struct Recorder {
    QList<zephyx::ZephyxVpnState> states;
    bool seenSince(qsizetype from, zephyx::ZephyxVpnState s) const { return states.indexOf(s, from) >= 0; }
};

// Polls `done` until it holds or `limit` has passed; true when it held.
QCoro::Task<bool> waitUntil(std::function<bool()> done, std::chrono::milliseconds limit);

// Two echoes to `address`; true when it answered.
QCoro::Task<bool> ping(QString address);

// Reads every process's command line over and over while the client runs.
class CommandLineWatch {
public:
    static constexpr std::chrono::milliseconds kInterval{25};
    explicit CommandLineWatch(QByteArray secret);
    void scan();
    int scans() const { return m_scans; }
    qsizetype processes() const { return m_seen.size(); }
    const QStringList &leaks() const { return m_leaks; }

private:
    QByteArray m_secret;
    QTimer m_timer;
    int m_scans = 0;
    QSet<QString> m_seen;
    QStringList m_leaks;
};

} // namespace e2e
