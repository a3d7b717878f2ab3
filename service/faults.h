#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qx::service {

// A fault injected through the control interface for the API paths that
// begin with `path` (compared with the path below /api, query included).
struct Fault {
    QString path;
    std::optional<int> status;           // answer this status instead of running the path
    int delayMs = 0;                     // answer after this pause
    std::optional<QString> plainBody;    // answer this text/plain body (status 200 unless given)
    std::optional<QJsonObject> jsonBody; // answer this object as the path would (status 200 unless given)
    bool tamperMac = false;              // answer an envelope whose MAC does not match
    bool drop = false;                   // close the connection without an answer
    bool expiredToken = false;           // bearer counts as expired; issued tokens are already expired
    int times = -1;                      // how many requests it applies to; -1 for all

    // From the control body; nothing and `error` set when it is not usable.
    static std::optional<Fault> fromJson(const QJsonObject &body, QString *error);
    QJsonObject toJson() const;
};

class Faults {
public:
    void add(const Fault &fault) { m_faults.append(fault); }
    void clear() { m_faults.clear(); }
    const QList<Fault> &all() const { return m_faults; }
    // The first fault for `pathWithQuery`, counted as used once.
    std::optional<Fault> take(const QString &pathWithQuery);

private:
    QList<Fault> m_faults;
};

} // namespace qx::service
