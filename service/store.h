#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::service {

constexpr qint64 kGiB = 1024LL * 1024 * 1024;
constexpr qint64 kMiB = 1024LL * 1024;
// Limits of a new free account and of a VIP account (0 = no limit).
constexpr qint64 kFreeMonthLimit = 10 * kGiB;
constexpr qint64 kFreeDayLimit = 500 * kMiB;
constexpr qint64 kVipMonthLimit = 200 * kGiB;
constexpr qint64 kVipDayLimit = 0;

struct User {
    qint64 id = 0;
    QString email;
    QString passwordHash;
    QString vpnUsername;
    QString vpnPassword;
    QString refercode;
    QString referer;        // empty: none
    bool purchased = false; // has a VIP purchase
    QDateTime vipStart;
    QDateTime vipStop; // invalid: the purchase has no end
    qint64 monthSend = 0, monthReceive = 0, daySend = 0, dayReceive = 0;
    QString trafficMonth; // "yyyy-MM" the month counters belong to
    QString trafficDay;   // "yyyy-MM-dd" the day counters belong to
    qint64 monthLimit = kFreeMonthLimit;
    qint64 dayLimit = kFreeDayLimit;
    QDateTime lastLogin;
    QDateTime dateJoined;
    int tokenVersion = 0;

    bool vipActive(const QDateTime &now) const { return purchased && (!vipStop.isValid() || vipStop > now); }
};

enum class PinCheck { Ok, Missing, Wrong, Expired };

struct NodeGroup {
    QString name, title;
};
struct Node {
    QString nasname, group, countryCode, countryName, city, serverid;
    int port = 500;
};

// The service's SQLite database. Every statement binds its values.
class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    bool open(const QString &path, QString *error);
    // Empties every table.
    bool reset();
    bool isEmpty();

    // Users.
    std::optional<User> userById(qint64 id);
    std::optional<User> userByEmail(const QString &email);
    std::optional<User> userByRefercode(const QString &code);
    std::optional<User> createUser(const QString &email, const QString &passwordHash);
    bool saveUser(const User &user);
    bool deleteUser(qint64 id);

    // Devices: the record the client sent and the account it is bound to.
    bool saveDevice(const QString &deviceid, const QJsonObject &info);
    bool bindDevice(const QString &deviceid, qint64 userId);
    std::optional<qint64> deviceUser(const QString &deviceid);

    // PINs mailed for sign-up, password reset and account deletion.
    bool putPin(const QString &email, const QString &purpose, const QString &pin, qint64 expires);
    PinCheck checkPin(const QString &email, const QString &purpose, const QString &pin, qint64 now);
    void dropPin(const QString &email, const QString &purpose);

    // Node groups and nodes, in their order.
    bool addGroup(const NodeGroup &group);
    bool addNode(const Node &node);
    QJsonArray nodeGroups();

    // Usage reports and the mail outbox, each trimmed to its newest entries.
    static constexpr int kMaxReports = 1000;
    static constexpr int kMaxMails = 100;
    bool addReport(const QString &time, const QString &method, const QString &path, const QString &body);
    int reportCount();
    // Adds a mail; returns the files of the mails that no longer fit, which
    // the caller removes.
    QStringList addMail(const QJsonObject &mail);
    QJsonArray mails();

private:
    std::optional<User> userWhere(const QString &column, const QVariant &value);
    bool exec(const QString &sql, const QVariantList &values = {});

    QString m_connection;
};

} // namespace qx::service
