/*
 * Keeps a bounded log of JSON entries in two parallel lists, the entries and their text sizes,
 * with a running byte total beside them. Handles count up from m_first, so dropping old entries
 * from the front leaves the handles of the others unchanged. add() and update() both end in
 * trim(), since either can push the total over the limit.
 */
#include "recorder.h"

#include <QJsonDocument>

namespace qx::service {

namespace {
qint64 sizeOf(const QJsonObject &entry) { return QJsonDocument(entry).toJson(QJsonDocument::Compact).size(); }
} // namespace

void Recorder::dropOldest()
{
    m_bytes -= m_sizes.takeFirst();
    m_entries.removeFirst();
    ++m_first;
}

void Recorder::trim()
{
    // The newest entry stays, whatever its size.
    while (m_entries.size() > 1 && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes))
        dropOldest();
}

int Recorder::add(const QJsonObject &entry)
{
    m_entries.append(entry);
    m_sizes.append(sizeOf(entry));
    m_bytes += m_sizes.last();
    const int handle = m_first + int(m_entries.size()) - 1;
    trim();
    return handle;
}

void Recorder::update(int handle, const QJsonObject &members)
{
    // With m_first at 10, handle 9 gives -1: that entry has already been dropped, and the update
    // is ignored.
    const int i = handle - m_first;
    if (i < 0 || i >= m_entries.size())
        return;
    for (auto it = members.begin(); it != members.end(); ++it)
        m_entries[i].insert(it.key(), it.value());
    const qint64 size = sizeOf(m_entries[i]);
    // Adds the difference alone, so the sum stays right without measuring the other entries again.
    m_bytes += size - m_sizes[i];
    m_sizes[i] = size;
    trim();
}

QJsonArray Recorder::requests() const
{
    QJsonArray out;
    for (const QJsonObject &e : m_entries)
        out.append(e);
    return out;
}

QJsonArray Recorder::reports() const
{
    QJsonArray out;
    for (const QJsonObject &e : m_entries)
        if (e.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/log")))
            out.append(e);
    return out;
}

} // namespace qx::service
