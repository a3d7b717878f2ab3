#include "recorder.h"

namespace qx::service {

int Recorder::add(const QJsonObject &entry)
{
    if (m_entries.size() >= kMaxEntries) {
        m_entries.removeFirst();
        ++m_first;
    }
    m_entries.append(entry);
    return m_first + int(m_entries.size()) - 1;
}

void Recorder::update(int handle, const QJsonObject &members)
{
    const int i = handle - m_first;
    if (i < 0 || i >= m_entries.size())
        return;
    for (auto it = members.begin(); it != members.end(); ++it)
        m_entries[i].insert(it.key(), it.value());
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
