#pragma once

#include "model/node.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qx {

class DataModel;

// One node as a row of the server list.
struct ServerRow {
    Q_GADGET
    QML_VALUE_TYPE(serverRow)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(QString mask MEMBER mask)
    Q_PROPERTY(QString latency MEMBER latency)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString flag MEMBER flag)
    Q_PROPERTY(QString flagSource MEMBER flagSource)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool usable MEMBER usable)
    Q_PROPERTY(bool selected MEMBER selected)
    // The icon at the row's end: a check for the selected row, an empty
    // circle for another usable one, a lock otherwise.
    Q_PROPERTY(bool locked READ locked)
public:
    bool locked() const { return !usable; }

    QString address;    // the node's nasname, handed back on a tap
    QString badge;      // the group as medals: "🥇", "🌐", "🏅" for a ban_ group
    QString mask;       // 203.*.*.7
    QString latency;    // " 🌎 123ms", or empty without a measured latency
    QString label;      // "Japan | Tokyo "
    QString flag;       // "assets/country-flags/png250px/jp.png"
    QString flagSource; // the flag as the screens load it; empty without a country code
    QString text;       // badge, mask and latency, a line break and the label
    bool usable = false;
    bool selected = false;
    bool operator==(const ServerRow &) const = default;
};

namespace servers {
// The group whose nodes are listed as free.
inline constexpr auto kFreeGroup = "freegroup";

QString badge(const QString &group);
QString latency(const Node &node);
QString flagPath(const Node &node);
ServerRow row(const Node &node, bool usable, const QString &selectedNasname);

// Makes the first node of the list named `nasname` the selection; false
// (nothing changes) when no node has that name.
bool choose(DataModel &model, const QString &nasname);
} // namespace servers

// The server list page: the free rows and the VIP rows of the stored node
// list, the headings' notes, the note line and the refresh. QML reaches it
// as `ServerList`.
class ServerListController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerList)
    QML_SINGLETON

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString refreshTip READ refreshTip NOTIFY changed)
    // ServerRow values, each in the order of the node list.
    Q_PROPERTY(QVariantList freeRows READ freeRows NOTIFY changed)
    Q_PROPERTY(QVariantList vipRows READ vipRows NOTIFY changed)
    // What follows the bold "Free: " and "VIP: " headings.
    Q_PROPERTY(QString freeNote READ freeNote NOTIFY changed)
    Q_PROPERTY(QString vipNote READ vipNote CONSTANT)
    // What follows the bold "Note: ".
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // A refresh of the node list is under way.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static ServerListController *create(QQmlEngine *, QJSEngine *);
    // Reads `model` instead of the application's model (tests).
    explicit ServerListController(DataModel *model, QObject *parent = nullptr);

    QString title() const;
    QString refreshTip() const;
    QList<ServerRow> freeRowList() const;
    QList<ServerRow> vipRowList() const;
    QVariantList freeRows() const;
    QVariantList vipRows() const;
    QString freeNote() const;
    QString vipNote() const;
    QString note() const;
    bool refreshing() const { return m_refreshing; }

    // Fetches the node list anew (which probes the latencies) and then tells
    // the model's listeners. A press while one runs does nothing.
    Q_INVOKABLE void refresh();
    // The page was built: a debug entry with its rows and the node list.
    Q_INVOKABLE void pageBuilt() const;

Q_SIGNALS:
    void changed();
    void refreshingChanged();

private:
    DataModel *model() const;
    void follow(DataModel *model);
    QList<ServerRow> rows(bool free) const;
    void setRefreshing(bool on);

    DataModel *m_model = nullptr;
    QPointer<DataModel> m_followed;
    bool m_refreshing = false;
};

} // namespace qx
