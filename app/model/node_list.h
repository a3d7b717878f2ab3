#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

class DataModel;
class LatencyProbe;

// The nodes the account may use, the selected node and the recent nodes.
// The records themselves live in the model's keys ("nodeList",
// "selectedItem", "nodeLatest").
class NodeSelection : public QObject {
    Q_OBJECT
public:
    explicit NodeSelection(DataModel &model, QObject *parent = nullptr);

    // Fetches the node groups, probes the allowed nodes for kNodeProbeWaitMs,
    // stores the list, brings the recent nodes up to date and repairs the
    // selection. Transport failures and refusals are logged; an answer
    // without "results" fails the task.
    QCoro::Task<> update_nodeList();
    static constexpr int kNodeProbeWaitMs = 1500;

    // Makes `node` the selected one (a screen's choice).
    void select(const QJsonObject &node);
    // Puts `node` at the front of the recent nodes (one entry per nasname, at
    // most DataModel::kNodeLatestMax); a record without a nasname changes
    // nothing.
    void insert_nodeLatest(const QJsonObject &node);
    // The selected node's address as shown: 203.*.*.7.
    QString selectedIPMask() const;
    // The selected node's country name, a blank and its city.
    QString selectedLocation() const;

Q_SIGNALS:
    // A screen chose another node.
    void selectionChanged();

private:
    DataModel &m_model;
};

// Makes the latency probe of one node list refresh. The refresh owns what it
// gets and deletes it when the round has finished. Tests hand in probes with
// a transport of their own; an empty factory gives the real probe.
using LatencyProbeFactory = std::function<LatencyProbe *()>;
void setLatencyProbeFactory(LatencyProbeFactory factory);
LatencyProbe *makeLatencyProbe();

// A node's identity: its "nasname" when that is a non-empty text.
std::optional<QString> nasnameOf(const QJsonObject &node);

// The group that recent nodes get when the service no longer offers them.
constexpr auto kOfflineGroup = "offline";

} // namespace qx
