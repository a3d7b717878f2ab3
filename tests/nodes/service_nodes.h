#pragma once

#include "service_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace qx::test {

// One node as the service keeps it.
struct ServiceNode {
    QString nasname;
    QString group;
    QString countryCode = QStringLiteral("NL");
    QString countryName = QStringLiteral("Netherlands");
    QString city = QStringLiteral("Amsterdam");
    int port = 500;
    QString serverid = QStringLiteral("node.vpn.quarnix.example");
};

// Replaces the node groups the running service offers. The control interface
// has no call for nodes yet, so this writes the service's own database (it
// reads the groups anew for every request). `groups` in the order offered.
inline QString setServiceNodes(const ServiceProcess &service, const QStringList &groups,
                               const QList<ServiceNode> &nodes)
{
    const QString connection = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(service.dataDir() + QStringLiteral("/service.sqlite"));
        if (!db.open())
            return db.lastError().text();
        QSqlQuery q(db);
        db.transaction();
        q.exec(QStringLiteral("DELETE FROM nodes"));
        q.exec(QStringLiteral("DELETE FROM node_groups"));
        for (int i = 0; i < groups.size(); ++i) {
            q.prepare(QStringLiteral("INSERT INTO node_groups (name, title, position) VALUES (?, ?, ?)"));
            q.addBindValue(groups.at(i));
            q.addBindValue(groups.at(i));
            q.addBindValue(i);
            if (!q.exec())
                error = q.lastError().text();
        }
        for (int i = 0; i < nodes.size(); ++i) {
            const ServiceNode &n = nodes.at(i);
            q.prepare(QStringLiteral("INSERT INTO nodes (nasname, grp, country_code, country_name, city, port,"
                                     " serverid, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant &v :
                 {QVariant(n.nasname), QVariant(n.group), QVariant(n.countryCode), QVariant(n.countryName),
                  QVariant(n.city), QVariant(n.port), QVariant(n.serverid), QVariant(i)})
                q.addBindValue(v);
            if (!q.exec())
                error = q.lastError().text();
        }
        if (!db.commit())
            error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

} // namespace qx::test
