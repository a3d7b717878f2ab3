// The node list: the fetch of the node groups with its latency round and the
// repair of the selection.
#include "node_list.h"

#include "data_model.h"

#include "logger/logger.h"
#include "logger/redaction.h"
#include "platform/latency_probe.h"

#include <QCoroTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace qx {

namespace {
constexpr auto kNodeGroupPath = "/nodegroup/?deviceid=";

LatencyProbeFactory &probeFactory()
{
    static LatencyProbeFactory factory;
    return factory;
}

// The records of one refresh. Probe reports write into them while the
// refresh waits, and keep doing so after it has stored them, unseen.
struct RefreshRound {
    QList<QJsonObject> nodes;          // response order
    QHash<QString, QList<int>> probed; // address -> allowed records
    std::optional<int> firstAnswer;    // the record that answered first
};

void setPing(RefreshRound &round, const QString &address, qint64 pingms)
{
    for (int i : round.probed.value(address))
        round.nodes[i].insert(QStringLiteral("pingms"), pingms);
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
void reconcileRecent(DataModel &model, const QList<QJsonObject> &fresh)
{
    const QJsonArray recent = model.nodeLatest();
    if (recent.isEmpty())
        return;
    QHash<QString, int> byName;
    for (int i = 0; i < fresh.size(); ++i)
        if (const auto name = nasnameOf(fresh.at(i)); name && !byName.contains(*name))
            byName.insert(*name, i);
    QJsonArray out;
    QStringList seen;
    for (const QJsonValue &v : recent) {
        QJsonObject entry = v.toObject();
        const auto name = nasnameOf(entry);
        if (!name || seen.contains(*name))
            continue;
        seen << *name;
        if (byName.contains(*name)) {
            out.append(fresh.at(byName.value(*name)));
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
        r = co_await m_model.getDio().get(path);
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
    const QJsonValue results = r.data.toObject().value(QStringLiteral("results"));
    // The redacted copy of a long answer is made only when it is written.
    if (logger().enabled(LogLevel::Trace))
        logger().trace(QVariantList{r.path, r.statusCode, results.toArray().size(), QVariant(redactSecrets(r.data))});
    if (!results.isArray())
        throw std::runtime_error("the node group answer has no results");

    auto round = std::make_shared<RefreshRound>();
    const QStringList allowed = m_model.allowServerGroupList();
    QStringList addresses;
    for (const QJsonValue &group : results.toArray()) {
        for (const QJsonValue &v : group.toObject().value(QStringLiteral("nodes")).toArray()) {
            if (!v.isObject())
                continue;
            const QJsonObject node = v.toObject();
            const int index = int(round->nodes.size());
            round->nodes.append(node);
            const auto name = nasnameOf(node);
            // The selection always carries the service's current record.
            if (name && nasnameOf(m_model.selectedItem()) == name)
                m_model.setSelectedItem(node);
            const QJsonValue g = node.value(QStringLiteral("group"));
            if (name && g.isString() && allowed.contains(g.toString())) {
                if (!round->probed.contains(*name))
                    addresses << *name;
                round->probed[*name].append(index);
            }
        }
    }
    startProbe(round, addresses);

    co_await waitMs(kNodeProbeWaitMs);
    if (!self)
        co_return;

    QJsonArray list;
    for (const QJsonObject &node : round->nodes)
        list.append(node);
    m_model.setNodeList(list);
    reconcileRecent(m_model, round->nodes);

    const QJsonObject selection = m_model.selectedItem();
    const auto selected = nasnameOf(selection);
    const QString skip = QStringLiteral("no email or selectedItem ") + selected.value_or(QString())
                         + QStringLiteral(" isAllowConect, skip set");
    if (!m_model.userInfo().contains(QStringLiteral("email"))) {
        logger().debug(skip);
        co_return;
    }
    const bool offered = selected && std::any_of(round->nodes.cbegin(), round->nodes.cend(), [&](const QJsonObject &n) {
                             return nasnameOf(n) == selected;
                         });
    if (offered && m_model.isAllowConect(selection)) {
        logger().debug(skip);
        co_return;
    }
    if (round->firstAnswer) {
        m_model.setSelectedItem(round->nodes.at(*round->firstAnswer));
        co_return;
    }
    for (auto it = round->nodes.crbegin(); it != round->nodes.crend(); ++it) {
        if (m_model.isAllowConect(*it)) {
            m_model.setSelectedItem(*it);
            co_return;
        }
    }
    m_model.setSelectedItem(QJsonObject());
}

} // namespace qx
