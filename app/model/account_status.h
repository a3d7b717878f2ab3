#pragma once

#include "node.h"
#include "user_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qx {

namespace Account {
// The kinds of account. Only VIP counts as VIP: an expired or unlimited
// purchase does not.
enum class Type { NotLogin, FreeUser, VIP, ExpiredVIP, InfinityVIP };

// "NotLogin", "FreeUser", "VIP", "Expired VIP", "Infinity VIP".
QString text(Type type);
} // namespace Account

// The account type and the traffic quota rules of one user record, read at
// one moment. A value: it holds a copy of the record.
// Whether an answer of the service is a user record: every record names its
// account, by its "id" and VPN "username", and by its e-mail address when it
// has one ("email", a text or null; an account bound to a device has none).
// Other 2xx objects, such as {"detail": ...} or a device registration's
// {"deviceid": ..., "registered": true}, must not replace the stored record.
bool isUserRecord(const QJsonObject &answer);

class AccountStatus {
public:
    // `signedIn`: the token pair holds an access token.
    AccountStatus(const QJsonObject &user, bool signedIn, QDateTime now);
    AccountStatus(UserRecord user, bool signedIn, QDateTime now);

    Account::Type type() const { return m_type; }
    QString typeText() const { return Account::text(m_type); }
    bool isVIP() const { return m_type == Account::Type::VIP; }
    // The first purchase's stop time; a far future without one.
    QDateTime vipExpireTime() const;

    // Traffic and limits in bytes; a limit of 0 is no limit.
    qint64 traffThismonth() const;
    qint64 limitThismonth() const;
    qint64 traffThisday() const;
    qint64 limitThisday() const;
    double traffThismonthGB() const;
    double limitThismonthGB() const;
    double traffThismonthMB() const;
    double limitThismonthMB() const;
    double traffThisdayMB() const;
    double limitThisdayMB() const;
    // A meaningful daily or monthly limit is exceeded.
    bool noQuotaTraffic() const;
    // No limit is used up: the account may bring a tunnel up.
    bool canConnect() const;
    // "12.3MB / 100.0MB Daily Limit", or "12.3MB Thisday" for VIP.
    QString dayStr() const;
    // "1.2GB / 10.0GB Monthly Limit", in MB below a 1 GB limit.
    QString monStr() const;

    // The account's allowed group names, in the order of "allow_groups".
    QStringList allowServerGroupList() const;
    // True when the node's group is one of the allowed groups.
    bool allowsNode(const Node &node) const;
    bool allowsNode(const QJsonObject &node) const { return allowsNode(Node::fromJson(node)); }

private:
    UserRecord m_user;
    Account::Type m_type;
};

} // namespace qx
