// The node list with its fetch and latency round, the selection and its
// repair, and the recent nodes.
#include "node_selection.h"

#include "display_helpers.h"
#include "logger/logger.h"
#include "logger/redaction.h"
#include "node.h"
#include "platform/latency_probe.h"
#include "platform/preference_store.h"
#include "user_record.h"

#include <QCoroTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace qx {

namespace {
constexpr auto kNodeGroupPath = "/nodegroup/?deviceid=";
constexpr auto kNodeList = "nodeList";
constexpr auto kSelectedItem = "selectedItem";
constexpr auto kNodeLatest = "nodeLatest";

// A stored list that is not a JSON array reads as no list.
NodeRecords readNodeRecords(const QString &text)
{
    return NodeRecords::fromArrayText(text.toUtf8()).value_or(NodeRecords());
}

// A value stored as compact JSON text; the start's read of the file may have
// parsed it already.
QJsonValue storedJson(const PreferenceStore &store, const QString &key)
{
    if (const std::optional<QJsonValue> early = store.decodedAtLoad(key))
        return *early;
    return PreferenceStore::decodeJsonText(store.value(key));
}

QString compactText(const QJsonValue &v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

QJsonObject noSelection() { return QJsonObject{{QStringLiteral("nasname"), QString()}}; }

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

// The answer as one JSON value, for the log.
QJsonValue answerValue(const HttpResponse &r)
{
    if (r.text.isEmpty())
        return r.data;
    const QJsonDocument doc = QJsonDocument::fromJson(r.text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

LatencyProbeFactory &probeFactory()
{
    static LatencyProbeFactory factory;
    return factory;
}

// The records of one refresh. Probe reports write their pings while the
// refresh waits, and keep doing so after it has stored the records, unseen.
struct RefreshRound {
    NodeRecords nodes;                       // response order
    QHash<QString, QList<qsizetype>> probed; // address -> allowed records
    QHash<qsizetype, qint64> pings;          // record -> its "pingms"
    std::optional<qsizetype> firstAnswer;    // the record that answered first
};

void setPing(RefreshRound &round, const QString &address, qint64 pingms)
{
    for (qsizetype i : round.probed.value(address))
        round.pings.insert(i, pingms);
}

// The round's records with the pings they have by now.
NodeRecords withPings(const RefreshRound &round)
{
    QHash<qsizetype, QJsonObject> pinged;
    for (auto it = round.pings.cbegin(); it != round.pings.cend(); ++it) {
        QJsonObject record = round.nodes.at(it.key());
        record.insert(QStringLiteral("pingms"), it.value());
        pinged.insert(it.key(), record);
    }
    return round.nodes.replaced(pinged);
}

void startProbe(const std::shared_ptr<RefreshRound> &round, const QStringList &addresses)
{
    if (addresses.isEmpty())
        return;
    LatencyProbe *probe = makeLatencyProbe();
    QObject::connect(probe, &LatencyProbe::replied, probe, [round](const PingReply &reply) {
        if (reply.error)
            return;
        setPing(*round, reply.address, reply.rttUs / 1000);
        if (!round->firstAnswer && !round->probed.value(reply.address).isEmpty())
            round->firstAnswer = round->probed.value(reply.address).first();
    });
    QObject::connect(probe, &LatencyProbe::summarized, probe, [round](const PingSummary &summary) {
        if (!summary.errors.isEmpty())
            setPing(*round, summary.address, -1);
    });
    QObject::connect(probe, &LatencyProbe::finished, probe, &QObject::deleteLater);
    probe->start(addresses);
}

// The precise timer keeps the window at its full length (a coarse one may
// end up to 5 % early).
QCoro::Task<> waitMs(int ms)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(ms);
    co_await qCoro(timer).waitForTimeout();
}

} // namespace

void setLatencyProbeFactory(LatencyProbeFactory factory) { probeFactory() = std::move(factory); }

LatencyProbe *makeLatencyProbe()
{
    const auto &factory = probeFactory();
    return factory ? factory() : new LatencyProbe();
}

std::optional<QString> nasnameOf(const QJsonObject &node)
{
    const QJsonValue v = node.value(QStringLiteral("nasname"));
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

NodeSelection::NodeSelection(PreferenceStore &store, NodeListSource &source, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_source(source)
{
    const QJsonValue selected = storedJson(m_store, QLatin1String(kSelectedItem));
    m_selected = selected.isObject() ? selected.toObject() : noSelection();
    const QJsonValue recent = storedJson(m_store, QLatin1String(kNodeLatest));
    m_recent = recent.isArray() ? recent.toArray() : QJsonArray();
    // A long stored list is made compact on the thread that reads it.
    m_store.setLaterDecoder(QLatin1String(kNodeList),
                            [](const QString &text) -> std::any { return readNodeRecords(text); });
    connect(&m_store, &PreferenceStore::laterValuesRead, this, &NodeSelection::listRead);
}

// ---- the node list ---------------------------------------------------------------

NodeRecords NodeSelection::records() const
{
    const QString key = QLatin1String(kNodeList);
    const quint64 revision = m_store.revision(key);
    if (m_records.known && m_records.revision == revision)
        return m_records.records;
    NodeRecords records;
    if (const std::any read = m_store.decodedLater(key); read.has_value())
        records = std::any_cast<NodeRecords>(read);
    else
        records = readNodeRecords(m_store.string(key));
    m_records = {revision, true, records};
    return records;
}

void NodeSelection::setRecords(const NodeRecords &records)
{
    const QString key = QLatin1String(kNodeList);
    m_store.setText(key, records.toJsonText());
    m_records = {m_store.revision(key), true, records};
}

QJsonArray NodeSelection::list() const { return QJsonDocument::fromJson(records().toJsonText()).array(); }

void NodeSelection::setList(const QJsonArray &nodes) { m_store.setValue(QLatin1String(kNodeList), compactText(nodes)); }

bool NodeSelection::isListRead() const { return m_store.isRead(QLatin1String(kNodeList)); }

bool NodeSelection::hasNodes() const
{
    const QString key = QLatin1String(kNodeList);
    const quint64 revision = m_store.revision(key);
    if (m_nodesKnown.known && m_nodesKnown.revision == revision)
        return m_nodesKnown.any;
    // The list is stored as JSON text (anything else reads as no list). Its
    // first characters tell, and those of a long list are at hand before
    // the list is read.
    const QString head = m_store.textPrefix(key, kListHeadChars);
    std::optional<bool> any = listHasElement(head, false);
    if (!any)
        any = listHasElement(m_store.string(key), true);
    m_nodesKnown = {revision, true, *any};
    return *any;
}

// ---- the selection -----------------------------------------------------------------

void NodeSelection::setSelected(const QJsonObject &node)
{
    m_selected = node;
    m_store.setValue(QLatin1String(kSelectedItem), compactText(node));
}

void NodeSelection::select(const QJsonObject &node)
{
    setSelected(node);
    Q_EMIT selectionChanged();
}

QString NodeSelection::selectedIPMask() const { return ipMask(nasnameOf(m_selected).value_or(QString())); }

QString NodeSelection::selectedLocation() const
{
    const Node node = Node::fromJson(m_selected);
    return node.countryName + QLatin1Char(' ') + node.city;
}

// ---- the recent nodes ----------------------------------------------------------------

void NodeSelection::setRecent(const QJsonArray &nodes)
{
    QJsonArray kept;
    for (qsizetype i = 0; i < nodes.size() && i < kRecentMax; ++i)
        kept.append(nodes.at(i));
    m_recent = kept;
    m_store.setValue(QLatin1String(kNodeLatest), compactText(kept));
}

void NodeSelection::insertRecent(const QJsonObject &node)
{
    const auto name = nasnameOf(node);
    if (!name)
        return;
    QJsonArray list{node};
    for (const QJsonValue &v : std::as_const(m_recent)) {
        // Entries that are not node records, or that carry no address, go.
        const auto other = nasnameOf(v.toObject());
        if (other && *other != *name)
            list.append(v.toObject());
    }
    setRecent(list);
}

// Each stored recent entry becomes the fresh record of its node, or, for a
// node the service no longer offers, a copy of itself in the offline group.
void NodeSelection::reconcileRecent(const NodeRecords &fresh)
{
    if (m_recent.isEmpty())
        return;
    QJsonArray out;
    QStringList seen;
    for (const QJsonValue &v : std::as_const(m_recent)) {
        QJsonObject entry = v.toObject();
        const auto name = nasnameOf(entry);
        if (!name || seen.contains(*name))
            continue;
        seen << *name;
        if (const auto i = fresh.indexOf(*name)) {
            out.append(fresh.at(*i));
        } else {
            entry.insert(QStringLiteral("group"), QLatin1String(kOfflineGroup));
            out.append(entry);
        }
    }
    if (out != m_recent)
        setRecent(out);
}

// ---- the refresh ---------------------------------------------------------------------

QCoro::Task<> NodeSelection::refresh()
{
    const QPointer<NodeSelection> self(this);
    const QJsonValue id = m_source.deviceInfo().value(QStringLiteral("deviceid"));
    const QString path =
        QLatin1String(kNodeGroupPath) + pathValue(id.isString() ? id.toString() : QStringLiteral("null"));
    HttpResponse r;
    try {
        // A long list is read from the answer's text node by node: parsed
        // whole, ten thousand nodes would take Qt 14 MB.
        HttpRequest request{"GET", path, std::nullopt, {}, true};
        r = co_await m_source.getDio().send(std::move(request));
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("update_nodeList")));
        co_return;
    }
    if (!self)
        co_return;
    if (!r.isSuccess()) {
        logger().error(QVariantList{QStringLiteral("update_nodeList failed"), r.statusCode});
        co_return;
    }
    const std::optional<NodeGroupsAnswer> answer = readNodeGroups(r.text);
    // The redacted copy of a long answer is made only when it is written.
    if (logger().enabled(LogLevel::Trace))
        logger().trace(
            QVariantList{r.path, r.statusCode, answer ? answer->groups : 0, QVariant(redactSecrets(answerValue(r)))});
    if (!answer || !answer->hasResults)
        throw std::runtime_error("the node group answer has no results");
    r = {};

    auto round = std::make_shared<RefreshRound>();
    round->nodes = answer->nodes;
    const NodeRecords &nodes = round->nodes;
    const QStringList allowed = m_source.accountStatus().allowServerGroupList();
    // The selection always carries the service's current record.
    const auto selectedName = nasnameOf(m_selected);
    QStringList addresses;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const auto name = nodes.nasname(i);
        if (name && name == selectedName)
            setSelected(nodes.at(i));
        const auto group = nodes.group(i);
        if (name && group && allowed.contains(*group)) {
            if (!round->probed.contains(*name))
                addresses << *name;
            round->probed[*name].append(i);
        }
    }
    startProbe(round, addresses);

    co_await waitMs(kNodeProbeWaitMs);
    if (!self)
        co_return;

    const NodeRecords stored = withPings(*round);
    setRecords(stored);
    reconcileRecent(stored);

    const QJsonObject selection = m_selected;
    const auto selected = nasnameOf(selection);
    const QString skip = QStringLiteral("no email or selectedItem ") + selected.value_or(QString())
                         + QStringLiteral(" isAllowConect, skip set");
    if (!UserRecord::fromJson(m_source.userInfo()).hasEmail) {
        logger().debug(skip);
        co_return;
    }
    const bool offered = selected && stored.indexOf(*selected);
    if (offered && m_source.accountStatus().allowsNode(selection)) {
        logger().debug(skip);
        co_return;
    }
    if (round->firstAnswer) {
        setSelected(stored.at(*round->firstAnswer));
        co_return;
    }
    const QStringList allowedNow = m_source.accountStatus().allowServerGroupList();
    for (qsizetype i = stored.size() - 1; i >= 0; --i) {
        if (const auto group = stored.group(i); group && allowedNow.contains(*group)) {
            setSelected(stored.at(i));
            co_return;
        }
    }
    setSelected(QJsonObject());
}

} // namespace qx
