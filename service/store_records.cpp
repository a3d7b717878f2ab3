// Devices, nodes, reports and mails of the store.
#include "store.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace qx::service {

namespace {
// Current time as UTC text in ISO form with whole seconds. Both device writers use this one format
// and zone, so stored times compare correctly as plain text.
QString nowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }
} // namespace

// Inserts the device or, when its id is already stored, replaces its info and moves last_seen. The
// update leaves first_seen and user_id alone, so a device that registers again keeps the account
// bindDevice() gave it. ON CONFLICT needs deviceid to be unique in the table; without that SQLite
// rejects the statement.
bool Store::saveDevice(const QString &deviceid, const QJsonObject &info)
{
    const QString text = QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
    // Read once and bound twice, so a new row starts with equal first_seen and last_seen.
    const QString now = nowText();
    return exec(QStringLiteral("INSERT INTO devices (deviceid, info, first_seen, last_seen) VALUES (?, ?, ?, ?)"
                               " ON CONFLICT(deviceid) DO UPDATE SET info = excluded.info,"
                               " last_seen = excluded.last_seen"),
                {deviceid, text, now, now});
}

// Also works for an id that saveDevice() has not stored: the row is then created without info. For
// a stored device the new user replaces the earlier one, so the last binding wins, while info and
// first_seen stay.
bool Store::bindDevice(const QString &deviceid, qint64 userId)
{
    const QString now = nowText();
    return exec(QStringLiteral("INSERT INTO devices (deviceid, user_id, first_seen, last_seen) VALUES (?, ?, ?, ?)"
                               " ON CONFLICT(deviceid) DO UPDATE SET user_id = excluded.user_id,"
                               " last_seen = excluded.last_seen"),
                {deviceid, userId, now, now});
}

std::optional<qint64> Store::deviceUser(const QString &deviceid)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("SELECT user_id FROM devices WHERE deviceid = ?"));
    q.addBindValue(deviceid);
    // A row made by saveDevice() alone names no user. The null test keeps it from being reported
    // as bound to user 0, which is what toLongLong() makes of a null value. A failed query and an
    // unknown id also give an empty result.
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

// The position is the number of groups stored before the insert: three new groups added to an
// empty table get 0, 1 and 2, the order in which nodeGroups() lists them.
bool Store::addGroup(const NodeGroup &group)
{
    return exec(QStringLiteral("INSERT OR REPLACE INTO node_groups (name, title, position)"
                               " VALUES (?, ?, (SELECT COUNT(*) FROM node_groups))"),
                {group.name, group.title});
}

// Positions count through all nodes, not per group. If nodes are added for groups a, b, a, they
// get 0, 1 and 2; group a then holds 0 and 2, which still sorts its nodes in the order they were
// added.
bool Store::addNode(const Node &n)
{
    return exec(QStringLiteral("INSERT OR REPLACE INTO nodes (nasname, grp, country_code, country_name,"
                               " city, port, serverid, position) VALUES (?, ?, ?, ?, ?, ?, ?,"
                               " (SELECT COUNT(*) FROM nodes))"),
                {n.nasname, n.group, n.countryCode, n.countryName, n.city, n.port, n.serverid});
}

// Runs one node query per group and nests the nodes in their group. A node whose grp matches no
// stored group name does not show up in the result.
QJsonArray Store::nodeGroups()
{
    QJsonArray results;
    QSqlQuery groups(QSqlDatabase::database(m_connection));
    groups.exec(QStringLiteral("SELECT name, title FROM node_groups ORDER BY position"));
    while (groups.next()) {
        const QString name = groups.value(0).toString();
        QJsonArray nodes;
        // A query object of its own: running this statement on `groups` would discard the result
        // the outer loop is still stepping through.
        QSqlQuery q(QSqlDatabase::database(m_connection));
        q.prepare(QStringLiteral("SELECT nasname, country_code, country_name, city, port, serverid"
                                 " FROM nodes WHERE grp = ? ORDER BY position"));
        q.addBindValue(name);
        q.exec();
        while (q.next()) {
            nodes.append(QJsonObject{
                {QStringLiteral("nasname"), q.value(0).toString()},
                {QStringLiteral("group"), name},
                {QStringLiteral("country"), QJsonObject{{QStringLiteral("code"), q.value(1).toString()},
                                                        {QStringLiteral("name"), q.value(2).toString()}}},
                {QStringLiteral("city"), q.value(3).toString()},
                {QStringLiteral("port"), q.value(4).toInt()},
                {QStringLiteral("serverid"), q.value(5).toString()},
            });
        }
        // A group without nodes is listed too, with an empty array.
        results.append(QJsonObject{{QStringLiteral("name"), name},
                                   {QStringLiteral("title"), groups.value(1).toString()},
                                   {QStringLiteral("nodes"), nodes}});
    }
    return results;
}

// Inserts first and trims only if that worked. With a newest id of 1005 the DELETE removes ids up
// to 5 and leaves 6 to 1005, which is 1000 rows. Gaps in the ids can make it keep fewer rows, not
// more.
bool Store::addReport(const QString &time, const QString &method, const QString &path, const QString &body)
{
    return exec(QStringLiteral("INSERT INTO reports (time, method, path, body) VALUES (?, ?, ?, ?)"),
                {time, method, path, body})
           && exec(QStringLiteral("DELETE FROM reports WHERE id <= (SELECT MAX(id) FROM reports) - ?"), {kMaxReports});
}

int Store::reportCount()
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.exec(QStringLiteral("SELECT COUNT(*) FROM reports"));
    return q.next() ? q.value(0).toInt() : 0;
}

// The insert comes first so that MAX(id) already counts the new mail. With ids 1 to 101 the limit
// is 101 - 100 = 1, so mail 1 goes and its file name is returned.
QStringList Store::addMail(const QJsonObject &m)
{
    exec(QStringLiteral("INSERT INTO mails (time, to_addr, subject, pin, file) VALUES (?, ?, ?, ?, ?)"),
         {m.value(QStringLiteral("time")).toString(), m.value(QStringLiteral("to")).toString(),
          m.value(QStringLiteral("subject")).toString(), m.value(QStringLiteral("pin")).toString(),
          m.value(QStringLiteral("file")).toString()});
    // Shared by the SELECT and the DELETE, so that the files returned belong to the same rows that
    // are removed.
    const QString older = QStringLiteral(" FROM mails WHERE id <= (SELECT MAX(id) FROM mails) - ?");
    QStringList files;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    // The names must be read before the DELETE, since the rows are the only place this method can
    // get them from.
    q.prepare(QStringLiteral("SELECT file") + older);
    q.addBindValue(kMaxMails);
    if (q.exec())
        while (q.next())
            files << q.value(0).toString();
    exec(QStringLiteral("DELETE") + older, {kMaxMails});
    return files;
}

// Oldest mail first. The objects use the same keys that addMail() reads; a failed query gives an
// empty array.
QJsonArray Store::mails()
{
    QJsonArray out;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.exec(QStringLiteral("SELECT to_addr, subject, pin, time, file FROM mails ORDER BY id"));
    while (q.next())
        out.append(QJsonObject{{QStringLiteral("to"), q.value(0).toString()},
                               {QStringLiteral("subject"), q.value(1).toString()},
                               {QStringLiteral("pin"), q.value(2).toString()},
                               {QStringLiteral("time"), q.value(3).toString()},
                               {QStringLiteral("file"), q.value(4).toString()}});
    return out;
}

} // namespace qx::service
