/*
 * Keeps the application's persisted records in the preference store and offers them as typed
 * values, while work on tokens, nodes and the tunnel is passed to three parts created in the
 * constructor. JSON records are stored as compact text, and each read compares that text with the
 * last one parsed, so a write needs no cache update. Missing or mistyped values turn into defaults
 * instead of errors. Setters do not redraw anything: a caller finishes its changes and then calls
 * notifyListeners().
 */
#include "data_model.h"
#include "flavours.h"

#include "app_globals.h"
#include "iso_time.h"
#include "platform/preference_store.h"
#include "platform/seams.h"

#include <QJsonDocument>

namespace qx {

namespace {
// Persisted JSON values are stored as their compact text.
QJsonValue decode(const QJsonValue &stored) { return PreferenceStore::decodeJsonText(stored); }

// Anything that is not an array is written as an object, so a plain number or text would be stored
// as {}. Pass only arrays and objects.
QString encode(const QJsonValue &v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

constexpr auto kUserInfo = "userInfo";
constexpr auto kDeviceInfo = "deviceInfo";
constexpr auto kIPInfo = "IPInfo";
constexpr auto kLasttimeSend = "lasttimeSend";
constexpr auto kTime2rate = "time2rate";
constexpr auto kLasttimeShare = "lasttimeShare";
constexpr auto kThemeDark = "themeDark";
constexpr auto kCurrentTabIndex = "currentTabIndex";
constexpr auto kSendPinCooldown = "sendPinCooldown";

// With nothing stored, time2rate() reads as 100 days ago and lasttimeShare() as 30 seconds ago,
// both counted from the moment of the call.
constexpr qint64 kTime2rateDefaultDaysBack = 100;
constexpr qint64 kLasttimeShareDefaultSecondsBack = 30;
} // namespace

// The preferences are dereferenced here and must not be null. The nodes are created before the
// connection, which takes a reference to them. All parts receive this model before the body has
// set the certificates and the check time, so their constructors must not rely on those. They are
// Qt children of the model, which deletes them.
DataModel::DataModel(PreferenceStore *preferences, Analytics *analyticsObserver, zephyx::ZephyxVpnPlatform &vpn,
                     QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_analytics(analyticsObserver)
    , m_service(new ServiceClients(*this, *preferences, this))
    , m_nodes(new NodeSelection(*preferences, *this, this))
    , m_connection(new ConnectionController(*preferences, *m_nodes, vpn, *this, this))
{
    const auto &settings = seams::buildSettings();
    m_caCertificate = settings.caCertificate();
    m_legacyCaCertificate = settings.legacyCaCertificate();
    m_showAds = false;
    // Must be a valid time: secsTo() gives 0 for an invalid one, and checkQuotaWhileConnected()
    // would then never find the check due. Starting at now puts the first check two minutes into
    // the process.
    m_userInfoCheckTime = seams::now();
    // A countdown left running by a process that ended mid-way would lock
    // the PIN button for good; every process starts with it free.
    if (sendPinCooldown() != 0)
        setSendPinCooldown(0);
    // Passes the signal on, so the screens can listen to the model without knowing the node part.
    connect(m_nodes, &NodeSelection::listRead, this, &DataModel::nodeListRead);
}

DataModel::~DataModel() = default;

void DataModel::notifyListeners() { Q_EMIT listenersNotified(); }

// Held in memory only: the next process starts again from the build settings. A tunnel already up
// is unaffected, since toggleVpn() reads the certificates when it connects.
void DataModel::setCaCertificates(const QString &current, const QString &legacy)
{
    m_caCertificate = current;
    m_legacyCaCertificate = legacy;
}

// Built anew on each call from the stored record and the current time, so an expiry shows without
// a write. The token check asks only whether the key exists, not what it holds.
AccountStatus DataModel::accountStatus() const
{
    return AccountStatus(userInfo(), userJWT().contains(QStringLiteral("access_token")), seams::now());
}

// ---- the parts behind the face ---------------------------------------------------

HttpClient DataModel::getDioBase() const { return m_service->getDioBase(); }
HttpClient DataModel::getDio() { return m_service->getDio(); }
QJsonObject DataModel::api_v1_encrypt(const QJsonObject &body) const { return m_service->api_v1_encrypt(body); }
QJsonObject DataModel::api_v1_decrypt(const QJsonObject &body) const { return m_service->api_v1_decrypt(body); }
QCoro::Task<bool> DataModel::ensureAuth() { return m_service->ensureAuth(); }
QCoro::Task<bool> DataModel::update_accessToken() { return m_service->update_accessToken(); }

QJsonValue DataModel::readJson(const QString &key) const
{
    const QJsonValue stored = m_preferences->value(key);
    // Only texts are cached; a missing or other value is decoded directly and leaves no entry.
    if (!stored.isString())
        return decode(stored);
    const QString text = stored.toString();
    Parsed &parsed = m_parsed[key];
    // The null check is needed for a new entry: Qt treats a null and an empty string as equal, so
    // a stored empty text would otherwise pass as already parsed.
    if (parsed.text != text || parsed.text.isNull()) {
        // The start's read of the file may have parsed it already.
        const std::optional<QJsonValue> early = m_preferences->decodedAtLoad(key);
        parsed = {text, early ? *early : decode(stored)};
    }
    return parsed.value;
}

// A record of the wrong type reads the same as a missing one.
QJsonObject DataModel::readObject(const QString &key, const QJsonObject &fallback) const
{
    const QJsonValue v = readJson(key);
    return v.isObject() ? v.toObject() : fallback;
}

QJsonArray DataModel::readArray(const QString &key) const
{
    const QJsonValue v = readJson(key);
    return v.isArray() ? v.toArray() : QJsonArray();
}

// The cache is left alone; the next readJson() sees a different text and parses it.
void DataModel::writeJson(const QString &key, const QJsonValue &v) { m_preferences->setValue(key, encode(v)); }

std::optional<QDateTime> DataModel::readDateTime(const QString &key) const
{
    const QJsonValue v = m_preferences->value(key);
    if (!v.isString())
        return std::nullopt;
    return parseIso(v.toString());
}

void DataModel::writeDateTime(const QString &key, const QDateTime &t) { m_preferences->setValue(key, toIsoLocal(t)); }

QJsonObject DataModel::userInfo() const { return readObject(QLatin1String(kUserInfo)); }
void DataModel::setUserInfo(const QJsonObject &v) { writeJson(QLatin1String(kUserInfo), v); }
QJsonObject DataModel::deviceInfo() const { return readObject(QLatin1String(kDeviceInfo)); }
void DataModel::setDeviceInfo(const QJsonObject &v) { writeJson(QLatin1String(kDeviceInfo), v); }
QJsonObject DataModel::IPInfo() const { return readObject(QLatin1String(kIPInfo)); }
void DataModel::setIPInfo(const QJsonObject &v) { writeJson(QLatin1String(kIPInfo), v); }

// Reads as the current moment until a time has been stored, so it looks as if the last sending was
// just now.
QDateTime DataModel::lasttimeSend() const { return readDateTime(QLatin1String(kLasttimeSend)).value_or(seams::now()); }
void DataModel::setLasttimeSend(const QDateTime &t) { writeDateTime(QLatin1String(kLasttimeSend), t); }

QDateTime DataModel::time2rate() const
{
    return readDateTime(QLatin1String(kTime2rate)).value_or(seams::now().addDays(-kTime2rateDefaultDaysBack));
}
void DataModel::setTime2rate(const QDateTime &t) { writeDateTime(QLatin1String(kTime2rate), t); }

QDateTime DataModel::lasttimeShare() const
{
    return readDateTime(QLatin1String(kLasttimeShare))
        .value_or(seams::now().addSecs(-kLasttimeShareDefaultSecondsBack));
}
void DataModel::setLasttimeShare(const QDateTime &t) { writeDateTime(QLatin1String(kLasttimeShare), t); }

// Only a stored boolean true counts; a missing value or a text means the light theme.
bool DataModel::themeDark() const
{
    const QJsonValue v = m_preferences->value(QLatin1String(kThemeDark));
    return v.isBool() && v.toBool();
}

int DataModel::currentTabIndex() const
{
    const QJsonValue v = m_preferences->value(QLatin1String(kCurrentTabIndex));
    return v.isDouble() ? v.toInt() : 0;
}
void DataModel::setCurrentTabIndex(int index) { m_preferences->setValue(QLatin1String(kCurrentTabIndex), index); }

// Missing or not a number means no cooldown, which the constructor also relies on to avoid a
// needless write.
int DataModel::sendPinCooldown() const
{
    const QJsonValue v = m_preferences->value(QLatin1String(kSendPinCooldown));
    return v.isDouble() ? v.toInt() : 0;
}
void DataModel::setSendPinCooldown(int seconds) { m_preferences->setValue(QLatin1String(kSendPinCooldown), seconds); }

QString DataModel::flavourId() const { return flavourIdOf(globals().packageInfo.packageName); }

} // namespace qx
