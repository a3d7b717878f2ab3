#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace qx::service {

// Counts events per key (an e-mail address and what it was for) over a
// sliding window. A key is blocked
// - for `blockSecs` once `limit` events fell within the window, when
//   `blockSecs` is set (wrong PINs, failed sign-ins), or else
// - for as long as the window holds `limit` events (mails sent).
// Only keys with recent events are kept, at most kMaxKeys of them; keys under
// a block are never dropped to make room.
class Throttle {
public:
    static constexpr int kMaxKeys = 10000;

    struct Rule {
        int limit = 0;
        qint64 windowSecs = 0;
        qint64 blockSecs = 0;
    };

    explicit Throttle(Rule rule)
        : m_rule(rule)
    {
    }

    // Seconds until `key` may act again; 0 when it may now.
    qint64 blockedFor(const QString &key, qint64 now) const;
    // Counts one event of `key` at `now`.
    void record(const QString &key, qint64 now);
    // Forgets the events of `key` (after a success); a block stays.
    void forgive(const QString &key);
    void clear() { m_entries.clear(); }
    qsizetype keyCount() const { return m_entries.size(); }

private:
    struct Entry {
        QList<qint64> times; // oldest first, all within the window
        qint64 blockedUntil = 0;
    };
    void dropOld(Entry &entry, qint64 now) const;
    void makeRoom(qint64 now);

    Rule m_rule;
    QHash<QString, Entry> m_entries;
};

} // namespace qx::service
