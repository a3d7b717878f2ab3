// Account type and the two traffic quota rules, derived on every read from
// the stored user record and token pair.
#include "data_model.h"

#include "iso_time.h"
#include "platform/seams.h"

#include <QJsonArray>

namespace qx {

namespace {
constexpr double kBytesPerMB = 1048576.0;
constexpr double kBytesPerGB = 1073741824.0;
// noQuotaTraffic ignores limits at or below these.
constexpr double kNoQuotaMinDailyMB = 1.0;
constexpr double kNoQuotaMinMonthlyGB = 0.01;
constexpr auto kNoStopTime = "2038-01-01 00:00:00+0000";

qint64 integer(const QJsonValue &v) { return v.isDouble() ? qint64(v.toDouble()) : 0; }

qint64 summaryTotal(const QJsonObject &user, const QString &key)
{
    const QJsonObject s = user.value(key).toObject();
    return integer(s.value(QStringLiteral("total_send"))) + integer(s.value(QStringLiteral("total_receive")));
}

QJsonArray purchases(const QJsonObject &user) { return user.value(QStringLiteral("purchased")).toArray(); }
} // namespace

QString DataModel::_serviceType() const
{
    const QJsonObject user = userInfo();
    QString email;
    if (user.contains(QStringLiteral("email"))) {
        const QJsonValue e = user.value(QStringLiteral("email"));
        email = e.isNull() ? QStringLiteral("null") : e.toVariant().toString();
    }
    const QJsonArray bought = purchases(user);
    if (bought.isEmpty()) {
        if (!userJWT().contains(QStringLiteral("access_token")))
            return QStringLiteral("NotLogin");
        if (!email.isEmpty() && !email.contains(QLatin1Char('@')))
            return QStringLiteral("NotLogin");
        return QStringLiteral("FreeUser");
    }
    const QJsonValue stop = bought.at(0).toObject().value(QStringLiteral("stoptime"));
    if (stop.isNull() || stop.isUndefined())
        return QStringLiteral("Infinity VIP");
    const auto end = parseIso(stop.toString());
    if (end && *end > seams::now())
        return QStringLiteral("VIP");
    return QStringLiteral("Expired VIP");
}

bool DataModel::isVIP() const { return _serviceType() == QLatin1String("VIP"); }

QDateTime DataModel::_VIPExpireTime() const
{
    const QJsonValue stop = purchases(userInfo()).at(0).toObject().value(QStringLiteral("stoptime"));
    const QString text = stop.isString() ? stop.toString() : QString::fromLatin1(kNoStopTime);
    return parseIso(text).value_or(*parseIso(QString::fromLatin1(kNoStopTime)));
}

qint64 DataModel::traffThismonth() const
{
    return summaryTotal(userInfo(), QStringLiteral("connect_summry_thismonth"));
}
qint64 DataModel::traffThisday() const { return summaryTotal(userInfo(), QStringLiteral("connect_summry_thisday")); }

qint64 DataModel::limitThismonth() const
{
    return integer(
        userInfo().value(QStringLiteral("connect_limit")).toObject().value(QStringLiteral("maxtraff_thismonth")));
}

qint64 DataModel::limitThisday() const
{
    return integer(
        userInfo().value(QStringLiteral("connect_limit")).toObject().value(QStringLiteral("maxtraff_thisday")));
}

double DataModel::traffThismonthGB() const { return double(traffThismonth()) / kBytesPerGB; }
double DataModel::limitThismonthGB() const { return double(limitThismonth()) / kBytesPerGB; }
double DataModel::traffThismonthMB() const { return double(traffThismonth()) / kBytesPerMB; }
double DataModel::limitThismonthMB() const { return double(limitThismonth()) / kBytesPerMB; }
double DataModel::traffThisdayMB() const { return double(traffThisday()) / kBytesPerMB; }
double DataModel::limitThisdayMB() const { return double(limitThisday()) / kBytesPerMB; }

bool DataModel::noQuotaTraffic() const
{
    if (limitThisdayMB() > kNoQuotaMinDailyMB && traffThisdayMB() > limitThisdayMB())
        return true;
    if (limitThismonthGB() > kNoQuotaMinMonthlyGB && traffThismonthGB() > limitThismonthGB())
        return true;
    return false;
}

bool DataModel::canConnect() const
{
    const qint64 monthLimit = limitThismonth();
    if (monthLimit != 0 && traffThismonth() >= monthLimit)
        return false;
    const qint64 dayLimit = limitThisday();
    if (dayLimit != 0 && traffThisday() >= dayLimit)
        return false;
    return true;
}

QString DataModel::dayStr() const
{
    const QString traffic = QString::number(traffThisdayMB(), 'f', 1);
    if (isVIP())
        return traffic + QStringLiteral("MB Thisday");
    return traffic + QStringLiteral("MB / ") + QString::number(limitThisdayMB(), 'f', 1)
           + QStringLiteral("MB Daily Limit");
}

QString DataModel::monStr() const
{
    if (limitThismonth() >= qint64(kBytesPerGB))
        return QString::number(traffThismonthGB(), 'f', 1) + QStringLiteral("GB / ")
               + QString::number(limitThismonthGB(), 'f', 1) + QStringLiteral("GB Monthly Limit");
    return QString::number(traffThismonthMB(), 'f', 1) + QStringLiteral("MB / ")
           + QString::number(limitThismonthMB(), 'f', 1) + QStringLiteral("MB Monthly Limit");
}

} // namespace qx
