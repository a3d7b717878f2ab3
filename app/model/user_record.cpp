/*
 * Turns the service's JSON user record into a UserRecord with typed fields. fromJson() reads each
 * member separately, and Qt's conversions give empty values for a member that is missing or of
 * another type, so a partial record still yields a result. The helpers keep apart cases that later
 * code may need to tell apart, such as an absent text and an empty one.
 */
#include "user_record.h"

#include "platform/json_number.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

namespace qx {

namespace {
std::optional<QString> textOrNone(const QJsonValue &v)
{
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

qint64 integer(const QJsonValue &v) { return jsonInteger(v, 0); }

// A missing summary reads as an empty object. With total_send 300 and total_receive 700 the result
// is 1000.
qint64 summaryTotal(const QJsonObject &user, QLatin1StringView key)
{
    const QJsonObject s = user.value(key).toObject();
    return saturatedSum(integer(s.value(QLatin1StringView("total_send"))),
                        integer(s.value(QLatin1StringView("total_receive"))));
}

bool namesNoAddress(const QJsonValue &email)
{
    if (email.isUndefined())
        return false;
    const QString text = email.isNull() ? QStringLiteral("null") : email.toVariant().toString();
    return !text.isEmpty() && !text.contains(QLatin1Char('@'));
}
} // namespace

UserRecord UserRecord::fromJson(const QJsonObject &record)
{
    UserRecord u;
    const QJsonValue email = record.value(QLatin1StringView("email"));
    u.email = textOrNone(email);
    // `email` is none both for an absent member and for null; this flag tells the two apart.
    u.hasEmail = !email.isUndefined();
    u.emailNamesNoAddress = namesNoAddress(email);
    u.username = record.value(QLatin1StringView("username")).toString();
    // A missing member leaves the field's default in place. One that is neither a number nor a
    // text, null included, gives an empty text.
    if (const QJsonValue p = record.value(QLatin1StringView("vpnpassword")); !p.isUndefined())
        u.vpnPassword = p.isDouble() ? QString::number(p.toDouble()) : p.toString();
    u.lastLogin = textOrNone(record.value(QLatin1StringView("last_login")));
    for (const QJsonValue &entry : record.value(QLatin1StringView("purchased")).toArray()) {
        const QJsonObject o = entry.toObject();
        const QJsonValue stop = o.value(QLatin1StringView("stoptime"));
        // The last value records that a stop time was given at all, even one that is not a text
        // and so reads as none beside it.
        u.purchases.append({textOrNone(o.value(QLatin1StringView("starttime"))), textOrNone(stop),
                            !stop.isNull() && !stop.isUndefined()});
    }
    for (const QJsonValue &g : record.value(QLatin1StringView("allow_groups")).toArray()) {
        const QJsonValue name = g.toObject().value(QLatin1StringView("allow_group"));
        // Entries without a text name are skipped, and the rest keep their order.
        if (name.isString())
            u.allowGroups << name.toString();
    }
    u.trafficThisMonth = summaryTotal(record, QLatin1StringView("connect_summry_thismonth"));
    u.trafficThisDay = summaryTotal(record, QLatin1StringView("connect_summry_thisday"));
    const QJsonObject limits = record.value(QLatin1StringView("connect_limit")).toObject();
    u.limitThisMonth = integer(limits.value(QLatin1StringView("maxtraff_thismonth")));
    u.limitThisDay = integer(limits.value(QLatin1StringView("maxtraff_thisday")));
    return u;
}

} // namespace qx
