#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace qx::service {

// The API requests the service received, in order, for the control interface.
class Recorder {
public:
    static constexpr int kMaxEntries = 5000;

    // Records a request; returns its handle for setBody().
    int add(const QJsonObject &entry);
    // Sets "body" (and any other members) of a recorded request.
    void update(int handle, const QJsonObject &members);
    void clear()
    {
        m_entries.clear();
        m_first = 0;
    }

    QJsonArray requests() const;
    // The "/log..." reports only.
    QJsonArray reports() const;

private:
    QList<QJsonObject> m_entries;
    int m_first = 0; // handle of m_entries[0]
};

} // namespace qx::service
