// Account type and the two traffic quota rules, derived from the user record
// and the token pair.
#include "account_status.h"

#include "iso_time.h"
#include "platform/json_number.h"

#include <QJsonArray>

namespace qx {

namespace {
constexpr double kBytesPerMB = 1048576.0;
constexpr double kBytesPerGB = 1073741824.0;
// noQuotaTraffic ignores limits at or below these.
constexpr double kNoQuotaMinDailyMB = 1.0;
constexpr double kNoQuotaMinMonthlyGB = 0.01;
constexpr auto kNoStopTime = "2038-01-01 00:00:00+0000";

qint64 integer(const QJsonValue &v) { return jsonInteger(v, 0); }

qint64 summaryTotal(const QJsonObject &user, const QString &key)
{
    const QJsonObject s = user.value(key).toObject();
    return saturatedSum(integer(s.value(QStringLiteral("total_send"))),
                        integer(s.value(QStringLiteral("total_receive"))));
}

qint64 limit(const QJsonObject &user, const char *key)
{
    return integer(user.value(QStringLiteral("connect_limit")).toObject().value(QLatin1String(key)));
}

QJsonArray purchases(const QJsonObject &user) { return user.value(QStringLiteral("purchased")).toArray(); }

Account::Type typeOf(const QJsonObject &user, bool signedIn, const QDateTime &now)
{
    QString email;
    if (user.contains(QStringLiteral("email"))) {
        const QJsonValue e = user.value(QStringLiteral("email"));
        email = e.isNull() ? QStringLiteral("null") : e.toVariant().toString();
    }
    const QJsonArray bought = purchases(user);
    if (bought.isEmpty()) {
        if (!signedIn)
            return Account::Type::NotLogin;
        if (!email.isEmpty() && !email.contains(QLatin1Char('@')))
            return Account::Type::NotLogin;
        return Account::Type::FreeUser;
    }
    const QJsonValue stop = bought.at(0).toObject().value(QStringLiteral("stoptime"));
    if (stop.isNull() || stop.isUndefined())
        return Account::Type::InfinityVIP;
    const auto end = parseIso(stop.toString());
    if (end && *end > now)
        return Account::Type::VIP;
    return Account::Type::ExpiredVIP;
}
} // namespace

bool isUserRecord(const QJsonObject &answer)
{
    const QJsonValue email = answer.value(QStringLiteral("email"));
    if (email.isString() || email.isNull())
        return true;
    const QJsonValue id = answer.value(QStringLiteral("id"));
    return id.isDouble() || id.isString() || answer.value(QStringLiteral("username")).isString();
}

QString Account::text(Type type)
{
    switch (type) {
    case Type::NotLogin: return QStringLiteral("NotLogin");
    case Type::FreeUser: return QStringLiteral("FreeUser");
    case Type::VIP: return QStringLiteral("VIP");
    case Type::ExpiredVIP: return QStringLiteral("Expired VIP");
    case Type::InfinityVIP: return QStringLiteral("Infinity VIP");
    }
    return QStringLiteral("NotLogin");
}

AccountStatus::AccountStatus(QJsonObject user, bool signedIn, QDateTime now)
    : m_user(std::move(user))
    , m_type(typeOf(m_user, signedIn, now))
{
}

QDateTime AccountStatus::vipExpireTime() const
{
    const QJsonValue stop = purchases(m_user).at(0).toObject().value(QStringLiteral("stoptime"));
    const QString text = stop.isString() ? stop.toString() : QString::fromLatin1(kNoStopTime);
    return parseIso(text).value_or(*parseIso(QString::fromLatin1(kNoStopTime)));
}

qint64 AccountStatus::traffThismonth() const
{
    return summaryTotal(m_user, QStringLiteral("connect_summry_thismonth"));
}
qint64 AccountStatus::traffThisday() const { return summaryTotal(m_user, QStringLiteral("connect_summry_thisday")); }
qint64 AccountStatus::limitThismonth() const { return limit(m_user, "maxtraff_thismonth"); }
qint64 AccountStatus::limitThisday() const { return limit(m_user, "maxtraff_thisday"); }

double AccountStatus::traffThismonthGB() const { return double(traffThismonth()) / kBytesPerGB; }
double AccountStatus::limitThismonthGB() const { return double(limitThismonth()) / kBytesPerGB; }
double AccountStatus::traffThismonthMB() const { return double(traffThismonth()) / kBytesPerMB; }
double AccountStatus::limitThismonthMB() const { return double(limitThismonth()) / kBytesPerMB; }
double AccountStatus::traffThisdayMB() const { return double(traffThisday()) / kBytesPerMB; }
double AccountStatus::limitThisdayMB() const { return double(limitThisday()) / kBytesPerMB; }

bool AccountStatus::noQuotaTraffic() const
{
    if (limitThisdayMB() > kNoQuotaMinDailyMB && traffThisdayMB() > limitThisdayMB())
        return true;
    if (limitThismonthGB() > kNoQuotaMinMonthlyGB && traffThismonthGB() > limitThismonthGB())
        return true;
    return false;
}

bool AccountStatus::canConnect() const
{
    const qint64 monthLimit = limitThismonth();
    if (monthLimit != 0 && traffThismonth() >= monthLimit)
        return false;
    const qint64 dayLimit = limitThisday();
    if (dayLimit != 0 && traffThisday() >= dayLimit)
        return false;
    return true;
}

QString AccountStatus::dayStr() const
{
    const QString traffic = QString::number(traffThisdayMB(), 'f', 1);
    if (isVIP())
        return traffic + QStringLiteral("MB Thisday");
    return traffic + QStringLiteral("MB / ") + QString::number(limitThisdayMB(), 'f', 1)
           + QStringLiteral("MB Daily Limit");
}

QString AccountStatus::monStr() const
{
    if (limitThismonth() >= qint64(kBytesPerGB))
        return QString::number(traffThismonthGB(), 'f', 1) + QStringLiteral("GB / ")
               + QString::number(limitThismonthGB(), 'f', 1) + QStringLiteral("GB Monthly Limit");
    return QString::number(traffThismonthMB(), 'f', 1) + QStringLiteral("MB / ")
           + QString::number(limitThismonthMB(), 'f', 1) + QStringLiteral("MB Monthly Limit");
}

QStringList AccountStatus::allowServerGroupList() const
{
    QStringList out;
    for (const QJsonValue &g : m_user.value(QStringLiteral("allow_groups")).toArray()) {
        const QJsonValue name = g.toObject().value(QStringLiteral("allow_group"));
        if (name.isString())
            out << name.toString();
    }
    return out;
}

bool AccountStatus::allowsNode(const QJsonObject &node) const
{
    const QJsonValue group = node.value(QStringLiteral("group"));
    return group.isString() && allowServerGroupList().contains(group.toString());
}

} // namespace qx
