// Account type and the two traffic quota rules, derived from the user record
// and the token pair.
#include "account_status.h"

#include "iso_time.h"

namespace qx {

namespace {
// Derives the account type and the quota answers from its own copy of a user record. The type is
// settled once, in the constructor, so a VIP whose time runs out keeps that type until a new
// AccountStatus is built. Traffic stays in bytes and is converted on each call. canConnect()
// compares bytes and refuses at the limit, while noQuotaTraffic() compares converted values,
// ignores tiny limits and reports only what lies beyond the limit. isUserRecord() stands apart and
// judges a raw answer.
constexpr double kBytesPerMB = 1048576.0;
constexpr double kBytesPerGB = 1073741824.0;
// noQuotaTraffic ignores limits at or below these.
constexpr double kNoQuotaMinDailyMB = 1.0;
// Equal to 10.24 MB: a monthly limit of 10 MB is ignored, one of 11 MB counts.
constexpr double kNoQuotaMinMonthlyGB = 0.01;
constexpr auto kNoStopTime = "2038-01-01 00:00:00+0000";

Account::Type typeOf(const UserRecord &user, bool signedIn, const QDateTime &now)
{
    // Purchases outrank the sign-in state: with one on record, signedIn is not looked at, and only
    // the first purchase decides.
    if (user.purchases.isEmpty()) {
        if (!signedIn || user.emailNamesNoAddress)
            return Account::Type::NotLogin;
        return Account::Type::FreeUser;
    }
    const Purchase &first = user.purchases.first();
    if (!first.ends)
        return Account::Type::InfinityVIP;
    const auto end = parseIso(first.stopTime.value_or(QString()));
    // A stop time that does not parse counts as expired, and so does one equal to now, since the
    // comparison is strict.
    if (end && *end > now)
        return Account::Type::VIP;
    return Account::Type::ExpiredVIP;
}
} // namespace

bool isUserRecord(const QJsonObject &answer)
{
    const QJsonValue email = answer.value(QStringLiteral("email"));
    // A missing "email" is undefined, not null, so {"email": null} passes here while {"id": 7} is
    // accepted by the test below.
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
    // Reached only by a value outside the enumeration. Without a default label, compilers can warn
    // when a new type is missing from the switch.
    return QStringLiteral("NotLogin");
}

AccountStatus::AccountStatus(const QJsonObject &user, bool signedIn, QDateTime now)
    : AccountStatus(UserRecord::fromJson(user), signedIn, std::move(now))
{
}

// The type is computed from m_user because the parameter has been moved from by then. This relies
// on m_user being declared before m_type in the class.
AccountStatus::AccountStatus(UserRecord user, bool signedIn, QDateTime now)
    : m_user(std::move(user))
    , m_type(typeOf(m_user, signedIn, now))
{
}

QDateTime AccountStatus::vipExpireTime() const
{
    const std::optional<QString> stop = m_user.purchases.isEmpty() ? std::nullopt : m_user.purchases.first().stopTime;
    const QString text = stop.value_or(QString::fromLatin1(kNoStopTime));
    // Falls back a second time when the stop time does not parse. The argument of value_or() is
    // evaluated on every call, so kNoStopTime itself must always parse.
    return parseIso(text).value_or(*parseIso(QString::fromLatin1(kNoStopTime)));
}

qint64 AccountStatus::traffThismonth() const { return m_user.trafficThisMonth; }
qint64 AccountStatus::traffThisday() const { return m_user.trafficThisDay; }
qint64 AccountStatus::limitThismonth() const { return m_user.limitThisMonth; }
qint64 AccountStatus::limitThisday() const { return m_user.limitThisDay; }

double AccountStatus::traffThismonthGB() const { return double(traffThismonth()) / kBytesPerGB; }
double AccountStatus::limitThismonthGB() const { return double(limitThismonth()) / kBytesPerGB; }
double AccountStatus::traffThismonthMB() const { return double(traffThismonth()) / kBytesPerMB; }
double AccountStatus::limitThismonthMB() const { return double(limitThismonth()) / kBytesPerMB; }
double AccountStatus::traffThisdayMB() const { return double(traffThisday()) / kBytesPerMB; }
double AccountStatus::limitThisdayMB() const { return double(limitThisday()) / kBytesPerMB; }

bool AccountStatus::noQuotaTraffic() const
{
    // With a limit of 100 MB, exactly 100 MB used is not yet over, and a limit of exactly 1 MB is
    // skipped.
    if (limitThisdayMB() > kNoQuotaMinDailyMB && traffThisdayMB() > limitThisdayMB())
        return true;
    if (limitThismonthGB() > kNoQuotaMinMonthlyGB && traffThismonthGB() > limitThismonthGB())
        return true;
    return false;
}

bool AccountStatus::canConnect() const
{
    const qint64 monthLimit = limitThismonth();
    // Zero must be excluded first, as any traffic would reach it. At a limit of 1048576 bytes with
    // 1048576 used the answer is already false.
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
    // An unlimited purchase is not VIP here, so it gets the form with the limit.
    if (isVIP())
        return traffic + QStringLiteral("MB Thisday");
    return traffic + QStringLiteral("MB / ") + QString::number(limitThisdayMB(), 'f', 1)
           + QStringLiteral("MB Daily Limit");
}

QString AccountStatus::monStr() const
{
    // The limit alone picks the unit for both numbers: 50 MB used of 10 GB reads "0.0GB / 10.0GB
    // Monthly Limit".
    if (limitThismonth() >= qint64(kBytesPerGB))
        return QString::number(traffThismonthGB(), 'f', 1) + QStringLiteral("GB / ")
               + QString::number(limitThismonthGB(), 'f', 1) + QStringLiteral("GB Monthly Limit");
    return QString::number(traffThismonthMB(), 'f', 1) + QStringLiteral("MB / ")
           + QString::number(limitThismonthMB(), 'f', 1) + QStringLiteral("MB Monthly Limit");
}

QStringList AccountStatus::allowServerGroupList() const { return m_user.allowGroups; }

bool AccountStatus::allowsNode(const Node &node) const
{
    // A node without a group is refused; testing that first also keeps the empty optional from
    // being dereferenced.
    return node.group && m_user.allowGroups.contains(*node.group);
}

} // namespace qx
