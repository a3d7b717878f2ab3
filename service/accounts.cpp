// Accounts as the control interface and the demo data make them, and the user
// record the client reads.
#include "context.h"

#include <QJsonArray>

namespace qx::service {

namespace {
// Separate from the constant of the same name in account_rules.h: a change to one does not reach
// the other.
constexpr int kMinPasswordLength = 8;

const QStringList kFreeGroups = {QStringLiteral("freegroup")};
// VIP accounts keep the free group and add two more.
const QStringList kVipGroups = {QStringLiteral("freegroup"), QStringLiteral("gold"), QStringLiteral("silver")};

QJsonObject summary(qint64 send, qint64 receive)
{
    return {{QStringLiteral("total_send"), send}, {QStringLiteral("total_receive"), receive}};
}
} // namespace

void Context::setTraffic(User &u, const Traffic &t, const QDateTime &now)
{
    // A quarter of the traffic went out, the rest came in.
    u.monthSend = t.monthBytes / 4;
    // Taken as the remainder, not as three quarters, so that the two parts add up exactly: 10
    // bytes give 10 / 4 = 2 sent and 8 received.
    u.monthReceive = t.monthBytes - u.monthSend;
    u.daySend = t.dayBytes / 4;
    u.dayReceive = t.dayBytes - u.daySend;
    u.monthLimit = t.monthLimit;
    u.dayLimit = t.dayLimit;
    // Stamps that say which month and day the counters belong to. userRecord compares them with
    // the current date, in the same formats, and shows 0 once they differ.
    u.trafficMonth = now.toString(QStringLiteral("yyyy-MM"));
    u.trafficDay = now.toString(QStringLiteral("yyyy-MM-dd"));
}

// Creates the account or overwrites the one with this address, password included. vipDays has
// three cases: empty means no purchase, a value holding nothing means a purchase without a stop
// date, and a number sets the stop that many days from now, in the past if negative. On failure
// the result is empty and the reason is in *error, which must not be null.
std::optional<User> Context::putAccount(const QString &email, const QString &password,
                                        std::optional<std::optional<int>> vipDays, std::optional<Traffic> traffic,
                                        QString *error)
{
    if (!email.contains(QLatin1Char('@'))) {
        *error = QStringLiteral("email must be an e-mail address");
        return std::nullopt;
    }
    if (password.size() < kMinPasswordLength) {
        *error = QStringLiteral("password must have at least %1 characters").arg(kMinPasswordLength);
        return std::nullopt;
    }
    std::optional<User> user = store.userByEmail(email);
    if (!user)
        user = store.createUser(email, hashPassword(password));
    if (!user) {
        *error = QStringLiteral("cannot create the account");
        return std::nullopt;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    user->passwordHash = hashPassword(password);
    user->purchased = vipDays.has_value();
    if (vipDays) {
        user->vipStart = now.addDays(-30);
        // With 30 days the period runs from 30 days ago to 30 days ahead.
        user->vipStop = vipDays->has_value() ? now.addDays(**vipDays) : QDateTime();
        // Only an active VIP gets these limits here; otherwise the limits stay as loaded or
        // created.
        if (user->vipActive(now)) {
            user->monthLimit = kVipMonthLimit;
            user->dayLimit = kVipDayLimit;
        }
    } else {
        user->vipStart = user->vipStop = QDateTime();
    }
    // After the VIP limits on purpose: limits given in traffic replace them.
    if (traffic)
        setTraffic(*user, *traffic, now);
    if (!store.saveUser(*user)) {
        *error = QStringLiteral("cannot save the account");
        return std::nullopt;
    }
    return user;
}

// Builds the record from the user as passed in and changes nothing. Fields without a value are
// sent as null, except the start time of a purchase, which becomes an empty string.
QJsonObject Context::userRecord(const User &u, const QString &deviceid) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Counters are not reset when a month or day ends; an old stamp just makes the record show 0
    // for them. The comparison is in UTC, as are the stamps putAccount sets.
    const bool thisMonth = u.trafficMonth == now.toString(QStringLiteral("yyyy-MM"));
    const bool today = u.trafficDay == now.toString(QStringLiteral("yyyy-MM-dd"));

    QJsonArray purchased;
    // Lists the purchase even after it has run out. The groups below depend on vipActive instead,
    // so a lapsed VIP has an entry here but only the free group.
    if (u.purchased)
        purchased.append(QJsonObject{
            {QStringLiteral("product"), QStringLiteral("vip")},
            {QStringLiteral("starttime"), u.vipStart.isValid() ? serviceTime(u.vipStart) : QString()},
            {QStringLiteral("stoptime"), u.vipStop.isValid() ? QJsonValue(serviceTime(u.vipStop)) : QJsonValue()}});
    QJsonArray groups;
    for (const QString &g : u.vipActive(now) ? kVipGroups : kFreeGroups)
        groups.append(QJsonObject{{QStringLiteral("allow_group"), g}});

    QJsonObject r{
        {QStringLiteral("id"), u.id},
        {QStringLiteral("email"), u.email},
        {QStringLiteral("username"), u.vpnUsername},
        {QStringLiteral("vpnpassword"), u.vpnPassword},
        {QStringLiteral("refercode"), u.refercode},
        {QStringLiteral("referer"), u.referer.isEmpty() ? QJsonValue() : QJsonValue(u.referer)},
        {QStringLiteral("last_login"), u.lastLogin.isValid() ? QJsonValue(serviceTime(u.lastLogin)) : QJsonValue()},
        {QStringLiteral("date_joined"), serviceTime(u.dateJoined)},
        {QStringLiteral("purchased"), purchased},
        {QStringLiteral("allow_groups"), groups},
        {QStringLiteral("connect_summry_thismonth"), thisMonth ? summary(u.monthSend, u.monthReceive) : summary(0, 0)},
        {QStringLiteral("connect_summry_thisday"), today ? summary(u.daySend, u.dayReceive) : summary(0, 0)},
        {QStringLiteral("connect_limit"), QJsonObject{{QStringLiteral("maxtraff_thismonth"), u.monthLimit},
                                                      {QStringLiteral("maxtraff_thisday"), u.dayLimit}}},
    };
    if (!deviceid.isEmpty())
        r.insert(QStringLiteral("deviceid"), deviceid);
    return r;
}

} // namespace qx::service
