// The refresh cycle: brings the stored state up to date with the service.
#include "data_model.h"

#include "account_status.h"
#include "app_globals.h"
#include "iso_time.h"
#include "logger/logger.h"
#include "platform/seams.h"
#include "platform/task_group.h"
#include "zephyx_vpn.h"

#include <QPointer>

namespace qx {

namespace {
// Fetches the account's state from the service and stores it in the model. update() works in two
// rounds: the token check and the device info run together, then the user record, the IP info, the
// tunnel state and the node list, and listeners are told at the end. The model can be destroyed
// while a request is pending, so its methods here hold a QPointer to it and test that after
// waiting. Failed user and IP requests are logged and do not stop the round.
constexpr auto kUserInfoPath = "/user/?deviceid=";
constexpr auto kIPInfoPath = "/geoip2/";

// ensureAuth() wrapped so that it joins a group of tasks without a result.
QCoro::Task<> checkToken(DataModel *model) { co_await model->ensureAuth(); }

// The answer {"err": -1} stands for an envelope whose MAC did not match: it
// carries no record and must not replace one.
bool isRefusedEnvelope(const QJsonObject &body)
{
    // Both tests count: a larger body that also holds an "err" of -1 is still a record, and a
    // missing "err" reads as 0.
    return body.size() == 1 && body.value(QStringLiteral("err")).toInt(0) == -1;
}

} // namespace

QCoro::Task<> DataModel::update()
{
    const QPointer<DataModel> self(this);
    auto token = checkToken(this);
    auto device = update_deviceInfo();
    // The user request of the next round puts the stored device id in its path, so this round has
    // to end first.
    co_await awaitAll(std::move(token), std::move(device));
    if (!self)
        co_return;
    auto user = update_userInfo(true);
    auto ip = update_IPInfo();
    auto tunnel = update_zephyxVpnState();
    auto nodes = update_nodeList();
    co_await awaitAll(std::move(user), std::move(ip), std::move(tunnel), std::move(nodes));
    if (!self)
        co_return;
    if (noQuotaTraffic())
        globals().isAuthShow = true;
    notifyListeners();
}

QCoro::Task<> DataModel::update_userInfo(bool force)
{
    const QPointer<DataModel> self(this);
    const QJsonValue stamp = userInfo().value(QStringLiteral("updateTime"));
    if (!force && stamp.isString()) {
        if (const auto last = parseIso(stamp.toString())) {
            const qint64 ms = last->msecsTo(seams::now());
            // The division drops the fraction: 90000 ms gives 1 minute, but a stamp 30 s ahead
            // gives -30000 ms and 0 minutes, which would look fresh. That is why the sign is
            // tested on ms.
            const qint64 minutes = ms / 60000;
            // A time in the future (a clock set back) never suppresses it.
            if (ms >= 0 && minutes < kUserInfoFreshMinutes) {
                logger().debug(QStringLiteral("userInfo last update at ") + stamp.toString() + QStringLiteral(", ")
                               + QString::number(minutes) + QStringLiteral(" mins ago, skip"));
                co_return;
            }
        }
    }

    const QJsonValue id = deviceInfo().value(QStringLiteral("deviceid"));
    const QString path =
        QLatin1String(kUserInfoPath) + pathValue(id.isString() ? id.toString() : QStringLiteral("null"));
    try {
        const HttpResponse r = co_await getDio().get(path);
        if (!self)
            co_return;
        logger().trace(r.logEntry());
        if (r.isSuccess() && r.isObject() && isUserRecord(r.data.toObject())) {
            // The record is built anew, so old fields that the answer lacks are dropped. The stamp
            // goes in first, and an "updateTime" in the answer would overwrite it.
            QJsonObject record{{QStringLiteral("updateTime"), toIsoLocal(seams::now())}};
            const QJsonObject body = r.data.toObject();
            for (auto it = body.begin(); it != body.end(); ++it)
                record.insert(it.key(), it.value());
            setUserInfo(record);
        } else if (r.isSuccess()) {
            logger().warning(
                QVariantList{QStringLiteral("update_userInfo answer is not a user record"), r.path, r.statusCode});
        } else {
            logger().error(QVariantList{QStringLiteral("update_userInfo failed"), r.statusCode});
            // Only these two statuses end the sign-in; after other failures the stored record
            // stays as it was.
            if (r.statusCode == 401 || r.statusCode == 426)
                do_logout();
        }
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("update_userInfo")));
    }
    // An HttpFailure jumps past the test inside the try, so the model is tested again before its
    // state is read.
    if (!self)
        co_return;
    // Judged on the stored record, also after a failed fetch.
    if (zephyxVpnState() == zephyx::ZephyxVpnState::connected && !canConnect())
        m_connection->disconnectDetached();
}

QCoro::Task<> DataModel::update_IPInfo()
{
    const QPointer<DataModel> self(this);
    try {
        const HttpResponse r = co_await getDio().get(QLatin1String(kIPInfoPath));
        if (!self)
            co_return;
        if (r.isSuccess()) {
            logger().trace(r.logEntry());
            if (r.isObject() && !isRefusedEnvelope(r.data.toObject()))
                setIPInfo(r.data.toObject());
            else
                logger().warning(
                    QVariantList{QStringLiteral("update_IPInfo answer is not an object"), r.path, r.statusCode});
        } else {
            logger().error(QVariantList{QStringLiteral("update_IPInfo failed"), r.statusCode});
        }
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("update_IPInfo")));
    }
}

// Clears the token and cuts the user record down to the address: {"email": "a@b", "x": 1} becomes
// {"_email": "a@b"}. A record that already has "_email" is left alone, so a second call keeps the
// remembered address.
void DataModel::do_logout()
{
    setUserJWT({});
    const QJsonObject record = userInfo();
    const QJsonValue email = record.value(QStringLiteral("email"));
    if (!record.contains(QStringLiteral("_email")) && email.isString() && email.toString().contains(QLatin1Char('@')))
        setUserInfo(QJsonObject{{QStringLiteral("_email"), email}});
}

} // namespace qx
