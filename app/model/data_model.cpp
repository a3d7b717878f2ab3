#include "data_model.h"
#include "flavours.h"

#include "app_globals.h"
#include "iso_time.h"
#include "platform/preference_store.h"
#include "platform/seams.h"

#include <QJsonDocument>

namespace qx {

namespace {
// A stored list that is not a JSON array reads as no list.
NodeRecords readNodeRecords(const QString &text)
{
    return NodeRecords::fromArrayText(text.toUtf8()).value_or(NodeRecords());
}

// Persisted JSON values are stored as their compact text.
QJsonValue decode(const QJsonValue &stored) { return PreferenceStore::decodeJsonText(stored); }

QString encode(const QJsonValue &v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

constexpr auto kUserInfo = "userInfo";
constexpr auto kUserJWT = "userJWT";
constexpr auto kDeviceInfo = "deviceInfo";
constexpr auto kIPInfo = "IPInfo";
constexpr auto kNodeList = "nodeList";
constexpr auto kSelectedItem = "selectedItem";
constexpr auto kNodeLatest = "nodeLatest";
constexpr auto kZephyxVpnState = "zephyxVpnState";
constexpr auto kCharonErrorState = "charonErrorState";
constexpr auto kLasttimeConnected = "lasttimeConnected";
constexpr auto kLasttimeSend = "lasttimeSend";
constexpr auto kTime2rate = "time2rate";
constexpr auto kLasttimeShare = "lasttimeShare";
constexpr auto kThemeDark = "themeDark";
constexpr auto kCurrentTabIndex = "currentTabIndex";
constexpr auto kSendPinCooldown = "sendPinCooldown";

constexpr qint64 kTime2rateDefaultDaysBack = 100;
constexpr qint64 kLasttimeShareDefaultSecondsBack = 30;
} // namespace

DataModel::DataModel(PreferenceStore *preferences, Analytics *analyticsObserver, zephyx::ZephyxVpnPlatform &vpn,
                     QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_analytics(analyticsObserver)
    , m_service(new ServiceClients(*this, this))
    , m_nodes(new NodeSelection(*this, this))
    , m_connection(new ConnectionController(*this, vpn, this))
{
    const auto &settings = seams::buildSettings();
    m_caCertificate = settings.caCertificate();
    m_legacyCaCertificate = settings.legacyCaCertificate();
    m_showAds = false;
    m_userInfoCheckTime = seams::now();
    // A countdown left running by a process that ended mid-way would lock
    // the PIN button for good; every process starts with it free.
    if (sendPinCooldown() != 0)
        setSendPinCooldown(0);
    // A long stored list is made compact on the thread that reads it.
    m_preferences->setLaterDecoder(QLatin1String(kNodeList),
                                   [](const QString &text) -> std::any { return readNodeRecords(text); });
    connect(m_preferences, &PreferenceStore::laterValuesRead, this, &DataModel::nodeListRead);
}

DataModel::~DataModel() = default;

void DataModel::notifyListeners() { Q_EMIT listenersNotified(); }

void DataModel::setCaCertificates(const QString &current, const QString &legacy)
{
    m_caCertificate = current;
    m_legacyCaCertificate = legacy;
}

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

QString DataModel::selectedIPMask() const { return m_nodes->selectedIPMask(); }
QString DataModel::selectedLocation() const { return m_nodes->selectedLocation(); }
void DataModel::insert_nodeLatest(const QJsonObject &node) { m_nodes->insert_nodeLatest(node); }
QCoro::Task<> DataModel::update_nodeList() { return m_nodes->update_nodeList(); }

QCoro::Task<> DataModel::toggleVpn() { return m_connection->toggleVpn(); }
QCoro::Task<> DataModel::update_zephyxVpnState(std::optional<zephyx::ZephyxVpnState> state)
{
    return m_connection->update_zephyxVpnState(state);
}
bool DataModel::isVpnOn() const { return m_connection->isVpnOn(); }
QString DataModel::vpnStatusString() const { return m_connection->vpnStatusString(); }
QString DataModel::connectDuration() const { return m_connection->connectDuration(); }

QJsonValue DataModel::readJson(const QString &key) const
{
    const QJsonValue stored = m_preferences->value(key);
    if (!stored.isString())
        return decode(stored);
    const QString text = stored.toString();
    Parsed &parsed = m_parsed[key];
    if (parsed.text != text || parsed.text.isNull()) {
        // The start's read of the file may have parsed it already.
        const std::optional<QJsonValue> early = m_preferences->decodedAtLoad(key);
        parsed = {text, early ? *early : decode(stored)};
    }
    return parsed.value;
}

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
QJsonObject DataModel::userJWT() const { return readObject(QLatin1String(kUserJWT)); }
void DataModel::setUserJWT(const QJsonObject &v) { writeJson(QLatin1String(kUserJWT), v); }
QJsonObject DataModel::deviceInfo() const { return readObject(QLatin1String(kDeviceInfo)); }
void DataModel::setDeviceInfo(const QJsonObject &v) { writeJson(QLatin1String(kDeviceInfo), v); }
QJsonObject DataModel::IPInfo() const { return readObject(QLatin1String(kIPInfo)); }
void DataModel::setIPInfo(const QJsonObject &v) { writeJson(QLatin1String(kIPInfo), v); }

NodeRecords DataModel::nodeRecords() const
{
    const QString key = QLatin1String(kNodeList);
    const quint64 revision = m_preferences->revision(key);
    if (m_records.known && m_records.revision == revision)
        return m_records.records;
    NodeRecords records;
    if (const std::any read = m_preferences->decodedLater(key); read.has_value())
        records = std::any_cast<NodeRecords>(read);
    else
        records = readNodeRecords(m_preferences->string(key));
    m_records = {revision, true, records};
    return records;
}

void DataModel::setNodeRecords(const NodeRecords &records)
{
    const QString key = QLatin1String(kNodeList);
    m_preferences->setText(key, records.toJsonText());
    m_records = {m_preferences->revision(key), true, records};
}

QJsonArray DataModel::nodeList() const { return QJsonDocument::fromJson(nodeRecords().toJsonText()).array(); }

void DataModel::setNodeList(const QJsonArray &v) { writeJson(QLatin1String(kNodeList), v); }

bool DataModel::isNodeListRead() const { return m_preferences->isRead(QLatin1String(kNodeList)); }

namespace {
// Whether stored list text has an element, when `head`, the text or its
// start, tells: a list that opens and does not close at once has one.
std::optional<bool> listHasElement(QStringView head, bool whole)
{
    const auto next = [head](qsizetype from) {
        while (from < head.size() && head.at(from).isSpace())
            ++from;
        return from;
    };
    const qsizetype open = next(0);
    if (open == head.size())
        return whole ? std::optional(false) : std::nullopt;
    if (head.at(open) != QLatin1Char('['))
        return false;
    const qsizetype first = next(open + 1);
    if (first == head.size())
        return whole ? std::optional(false) : std::nullopt;
    return head.at(first) != QLatin1Char(']');
}
constexpr qsizetype kListHeadChars = 16;
} // namespace

bool DataModel::hasNodes() const
{
    const QString key = QLatin1String(kNodeList);
    const quint64 revision = m_preferences->revision(key);
    if (m_nodesKnown.known && m_nodesKnown.revision == revision)
        return m_nodesKnown.any;
    // The list is stored as JSON text (anything else reads as no list). Its
    // first characters tell, and those of a long list are at hand before
    // the list is read.
    const QString head = m_preferences->textPrefix(key, kListHeadChars);
    std::optional<bool> any = listHasElement(head, false);
    if (!any)
        any = listHasElement(m_preferences->string(key), true);
    m_nodesKnown = {revision, true, *any};
    return *any;
}

QJsonObject DataModel::selectedItem() const
{
    return readObject(QLatin1String(kSelectedItem), QJsonObject{{QStringLiteral("nasname"), QString()}});
}
void DataModel::setSelectedItem(const QJsonObject &v) { writeJson(QLatin1String(kSelectedItem), v); }

QJsonArray DataModel::nodeLatest() const { return readArray(QLatin1String(kNodeLatest)); }
void DataModel::setNodeLatest(const QJsonArray &v)
{
    QJsonArray kept;
    for (qsizetype i = 0; i < v.size() && i < kNodeLatestMax; ++i)
        kept.append(v.at(i));
    writeJson(QLatin1String(kNodeLatest), kept);
}

zephyx::ZephyxVpnState DataModel::zephyxVpnState() const
{
    // A text that names no state reads as the default.
    return zephyx::zephyxVpnStateFromText(m_preferences->string(QLatin1String(kZephyxVpnState)))
        .value_or(zephyx::ZephyxVpnState::disconnected);
}
void DataModel::setZephyxVpnState(zephyx::ZephyxVpnState s)
{
    m_preferences->setValue(QLatin1String(kZephyxVpnState), zephyx::textForm(s));
}
QString DataModel::zephyxVpnStateText() const { return zephyx::textForm(zephyxVpnState()); }

zephyx::CharonErrorState DataModel::charonErrorState() const
{
    return zephyx::charonErrorStateFromText(m_preferences->string(QLatin1String(kCharonErrorState)))
        .value_or(zephyx::CharonErrorState::NO_ERROR);
}
void DataModel::setCharonErrorState(zephyx::CharonErrorState e)
{
    m_preferences->setValue(QLatin1String(kCharonErrorState), zephyx::textForm(e));
}

std::optional<QDateTime> DataModel::lasttimeConnected() const
{
    return readDateTime(QLatin1String(kLasttimeConnected));
}
void DataModel::setLasttimeConnected(const QDateTime &t) { writeDateTime(QLatin1String(kLasttimeConnected), t); }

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

int DataModel::sendPinCooldown() const
{
    const QJsonValue v = m_preferences->value(QLatin1String(kSendPinCooldown));
    return v.isDouble() ? v.toInt() : 0;
}
void DataModel::setSendPinCooldown(int seconds) { m_preferences->setValue(QLatin1String(kSendPinCooldown), seconds); }

QString DataModel::flavourId() const { return flavourIdOf(globals().packageInfo.packageName); }

} // namespace qx
