#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace qx::service {

// The API requests the service received, in order, for the control interface.
// Only the newest are kept: at most kMaxEntries, and no more than about
// kMaxBytes of them as JSON text (a body may be 64 KiB).
class Recorder {
public:
    static constexpr int kMaxEntries = 1000;
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

    // Records a request; returns its handle for setBody().
    int add(const QJsonObject &entry);
    // Sets "body" (and any other members) of a recorded request.
    void update(int handle, const QJsonObject &members);
    void clear()
    {
        m_entries.clear();
        m_sizes.clear();
        m_bytes = 0;
        m_first = 0;
    }

    QJsonArray requests() const;
    // The "/log..." reports only.
    QJsonArray reports() const;

private:
    void dropOldest();
    void trim();

    QList<QJsonObject> m_entries;
    QList<qint64> m_sizes; // JSON text size of each entry
    qint64 m_bytes = 0;    // their sum
    int m_first = 0;       // handle of m_entries[0]
};

} // namespace qx::service
