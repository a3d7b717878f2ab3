#pragma once

#include "account_status.h"
#include "http_client.h"
#include "node_records.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

class LatencyProbe;
class PreferenceStore;

// What a refresh of the node list asks of the rest of the model: the device
// it names, the client it asks with and the account's rules. DataModel
// answers it.
class NodeListSource {
public:
    virtual ~NodeListSource() = default;
    virtual QJsonObject deviceInfo() const = 0;
    virtual QJsonObject userInfo() const = 0;
    virtual HttpClient getDio() = 0;
    virtual AccountStatus accountStatus() const = 0;
};

// The nodes the account may use, the selected node and the recent nodes.
// It holds the selection and the recent nodes, read once from the store at
// start, and writes every change through to the store ("selectedItem",
// "nodeLatest"). The node list itself ("nodeList") can be long: it is read
// from the store when first asked for, or by the store's later read once
// the home is on screen.
class NodeSelection : public QObject {
    Q_OBJECT
public:
    NodeSelection(PreferenceStore &store, NodeListSource &source, QObject *parent = nullptr);

    // ---- the node list --------------------------------------------------------
    // Fetches the node groups, probes the allowed nodes for kNodeProbeWaitMs,
    // stores the list, brings the recent nodes up to date and repairs the
    // selection. Transport failures and refusals are logged; an answer
    // without "results" fails the task.
    QCoro::Task<> refresh();
    static constexpr int kNodeProbeWaitMs = 1500;

    // The stored node list, compact (see NodeRecords). A long stored list
    // is read once the home is on screen: until isListRead(), records()
    // reads it on the spot or waits for it.
    NodeRecords records() const;
    void setRecords(const NodeRecords &records);
    bool isListRead() const;
    // Whether the list has any node, without reading a long list for it.
    bool hasNodes() const;
    // The list parsed whole, which takes Qt over a kilobyte a node.
    QJsonArray list() const;
    void setList(const QJsonArray &nodes);

    // ---- the selection ---------------------------------------------------------
    // {"nasname": ""} while none is stored.
    QJsonObject selected() const { return m_selected; }
    void setSelected(const QJsonObject &node);
    // Makes `node` the selected one (a screen's choice).
    void select(const QJsonObject &node);
    // The selected node's address as shown: 203.*.*.7.
    QString selectedIPMask() const;
    // The selected node's country name, a blank and its city.
    QString selectedLocation() const;

    // ---- the recent nodes ------------------------------------------------------
    QJsonArray recent() const { return m_recent; }
    void setRecent(const QJsonArray &nodes); // keeps the first kRecentMax
    // Puts `node` at the front of the recent nodes (one entry per nasname, at
    // most kRecentMax); a record without a nasname changes nothing.
    void insertRecent(const QJsonObject &node);
    static constexpr int kRecentMax = 6;

Q_SIGNALS:
    // A screen chose another node.
    void selectionChanged();
    // The stored node list has been read (see isListRead()).
    void listRead();

private:
    // The recent entries rewritten against a fresh list (see refresh()).
    void reconcileRecent(const NodeRecords &fresh);

    PreferenceStore &m_store;
    NodeListSource &m_source;
    QJsonObject m_selected;
    QJsonArray m_recent;
    // What was worked out from the stored list at one revision of it: the
    // list is read at every redraw, and parsing thousands of nodes each time
    // would make every redraw grow with the list.
    struct NodesKnown {
        quint64 revision = 0;
        bool known = false;
        bool any = false;
    };
    mutable NodesKnown m_nodesKnown;
    struct RecordsRead {
        quint64 revision = 0;
        bool known = false;
        NodeRecords records;
    };
    mutable RecordsRead m_records;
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
