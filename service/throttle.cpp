/*
 * Keeps a list of event times per key and works out from it how long the key has to wait. record()
 * adds events and starts blocks, while blockedFor() only reads and works on a copy. Both first
 * discard times that have left the window, which relies on `now` not running backwards, as the
 * lists are kept oldest first.
 */
#include "throttle.h"

namespace qx::service {

void Throttle::dropOld(Entry &entry, qint64 now) const
{
    // An event exactly windowSecs old no longer counts.
    while (!entry.times.isEmpty() && entry.times.first() <= now - m_rule.windowSecs)
        entry.times.removeFirst();
}

qint64 Throttle::blockedFor(const QString &key, qint64 now) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return 0;
    if (it->blockedUntil > now)
        return it->blockedUntil - now;
    // In this mode record() has turned a full window into a block, so once that has run out
    // nothing else holds the key back.
    if (m_rule.blockSecs > 0)
        return 0;
    Entry entry = *it;
    dropOld(entry, now);
    if (entry.times.size() < m_rule.limit)
        return 0;
    // Free again when the oldest event that counts leaves the window.
    return entry.times[entry.times.size() - m_rule.limit] + m_rule.windowSecs - now;
}

void Throttle::record(const QString &key, qint64 now)
{
    // Room is made before operator[] below inserts the new key.
    if (!m_entries.contains(key) && m_entries.size() >= kMaxKeys)
        makeRoom(now);
    Entry &entry = m_entries[key];
    dropOld(entry, now);
    entry.times.append(now);
    if (m_rule.blockSecs > 0 && entry.times.size() >= m_rule.limit) {
        entry.blockedUntil = now + m_rule.blockSecs;
        // Counting starts from nothing after the block; the events that caused it do not count
        // again.
        entry.times.clear();
    }
    // Only the last `limit` events can matter.
    while (entry.times.size() > m_rule.limit)
        entry.times.removeFirst();
}

void Throttle::forgive(const QString &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    it->times.clear();
    // An entry that has had a block stays, so that a running block survives; makeRoom() removes it
    // once the block is over.
    if (it->blockedUntil == 0)
        m_entries.erase(it);
}

void Throttle::makeRoom(qint64 now)
{
    // First what no longer counts, then keys that are not blocked.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        dropOld(*it, now);
        it = it->times.isEmpty() && it->blockedUntil <= now ? m_entries.erase(it) : std::next(it);
    }
    for (auto it = m_entries.begin(); it != m_entries.end() && m_entries.size() >= kMaxKeys;)
        it = it->blockedUntil <= now ? m_entries.erase(it) : std::next(it);
}

} // namespace qx::service
