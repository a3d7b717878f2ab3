// Registration of the device record with the service, under a time rule:
// at once on a first start, again within three minutes of a successful
// registration, and otherwise once every 30 days.
#include "account_status.h"
#include "data_model.h"

#include "device_info.h"
#include "logger/logger.h"
#include "platform/seams.h"

#include <QPointer>

namespace qx {

namespace {
constexpr auto kDevicePath = "/device/";
constexpr qint64 kMsPerMinute = 60 * 1000;
constexpr qint64 kMsPerHour = 60 * kMsPerMinute;

QJsonValue textOrEmpty(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() ? QJsonValue(QString()) : v;
}
} // namespace

QJsonObject DataModel::deviceInfoMin() const
{
    const QJsonObject d = deviceInfo();
    return QJsonObject{
        {QStringLiteral("device_id"), textOrEmpty(d, "deviceid")},
        {QStringLiteral("package"), textOrEmpty(d, "package")},
        {QStringLiteral("version"), textOrEmpty(d, "version")},
        {QStringLiteral("buildNumber"), textOrEmpty(d, "buildnumber")},
    };
}

QCoro::Task<> DataModel::update_deviceInfo()
{
    const QPointer<DataModel> self(this);
    const QJsonObject record = co_await getdinfo();
    if (!self)
        co_return;
    // A stored record under another id (on Linux, one an older client made
    // with the raw machine id) is replaced, and the new id registered at
    // once whatever the time rule says.
    const QJsonValue storedId = deviceInfo().value(QStringLiteral("deviceid"));
    const bool idChanged = storedId.isString() && storedId != record.value(QStringLiteral("deviceid"));
    // Stored first, so later requests carry the new headers even when the
    // registration below fails.
    setDeviceInfo(record);

    // Truncated toward zero: a time up to a minute ahead still counts as 0.
    const qint64 elapsedMs = lasttimeSend().msecsTo(seams::now());
    const qint64 minutes = elapsedMs / kMsPerMinute;
    const qint64 hours = elapsedMs / kMsPerHour;
    if (!idChanged && !((minutes >= 0 && minutes < kRegisterAgainMinutes) || hours > kRegisterEveryHours))
        co_return;

    try {
        const HttpResponse r = co_await getDio().post(QLatin1String(kDevicePath), record);
        if (!self)
            co_return;
        logger().trace(r.logEntry());
        if (!r.isSuccess())
            co_return;
        setLasttimeSend(seams::now());
        // A device already bound to an account brings its user record along;
        // it never replaces the record of a signed-in user.
        if (r.isObject()) {
            const QJsonObject body = r.data.toObject();
            if (isUserRecord(body) && !UserRecord::fromJson(userInfo()).hasEmail)
                setUserInfo(body);
        }
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("update_deviceInfo")));
    }
}

} // namespace qx
