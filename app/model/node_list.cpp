// The node list: the fetch of the node groups with its latency round and the
// repair of the selection.
#include "node_list.h"

#include "data_model.h"

#include "logger/logger.h"
#include "logger/redaction.h"
#include "platform/latency_probe.h"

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

// Each stored recent entry becomes the fresh record of its node, or, for a
// node the service no longer offers, a copy of itself in the offline group.
void reconcileRecent(DataModel &model, const NodeRecords &fresh)
{
    const QJsonArray recent = model.nodeLatest();
    if (recent.isEmpty())
        return;
    QJsonArray out;
    QStringList seen;
    for (const QJsonValue &v : recent) {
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
    if (out != recent)
        model.setNodeLatest(out);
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

QCoro::Task<> NodeSelection::update_nodeList()
{
    const QPointer<NodeSelection> self(this);
    const QJsonValue id = m_model.deviceInfo().value(QStringLiteral("deviceid"));
    const QString path =
        QLatin1String(kNodeGroupPath) + pathValue(id.isString() ? id.toString() : QStringLiteral("null"));
    HttpResponse r;
    try {
        // A long list is read from the answer's text node by node: parsed
        // whole, ten thousand nodes would take Qt 14 MB.
        HttpRequest request{"GET", path, std::nullopt, {}, true};
        r = co_await m_model.getDio().send(std::move(request));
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
    const QStringList allowed = m_model.allowServerGroupList();
    // The selection always carries the service's current record.
    const auto selectedName = nasnameOf(m_model.selectedItem());
    QStringList addresses;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const auto name = nodes.nasname(i);
        if (name && name == selectedName)
            m_model.setSelectedItem(nodes.at(i));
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
    m_model.setNodeRecords(stored);
    reconcileRecent(m_model, stored);

    const QJsonObject selection = m_model.selectedItem();
    const auto selected = nasnameOf(selection);
    const QString skip = QStringLiteral("no email or selectedItem ") + selected.value_or(QString())
                         + QStringLiteral(" isAllowConect, skip set");
    if (!UserRecord::fromJson(m_model.userInfo()).hasEmail) {
        logger().debug(skip);
        co_return;
    }
    const bool offered = selected && stored.indexOf(*selected);
    if (offered && m_model.isAllowConect(selection)) {
        logger().debug(skip);
        co_return;
    }
    if (round->firstAnswer) {
        m_model.setSelectedItem(stored.at(*round->firstAnswer));
        co_return;
    }
    const QStringList allowedNow = m_model.allowServerGroupList();
    for (qsizetype i = stored.size() - 1; i >= 0; --i) {
        if (const auto group = stored.group(i); group && allowedNow.contains(*group)) {
            m_model.setSelectedItem(stored.at(i));
            co_return;
        }
    }
    m_model.setSelectedItem(QJsonObject());
}

} // namespace qx
