#pragma once

// The typed values the screens bind to: enums QML compares against and the
// groups of values one card shows.
#include "model/account_status.h"
#include "model/data_model.h"
#include "state.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace qx {

// The tunnel states as the screens see them (QML: Tunnel.Connected).
namespace Tunnel {
Q_NAMESPACE
QML_ELEMENT
enum class State { Disconnected, Connecting, Connected, Disconnecting, Error };
Q_ENUM_NS(State)

State of(zephyx::ZephyxVpnState state);
} // namespace Tunnel

// The account types as the screens see them (QML: Account.VIP,
// Account.NotLogin, ...), one for one with Account::Type.
namespace AccountKind {
Q_NAMESPACE
QML_NAMED_ELEMENT(Account)
enum class Type { NotLogin, FreeUser, VIP, ExpiredVIP, InfinityVIP };
Q_ENUM_NS(Type)

Type of(Account::Type type);
} // namespace AccountKind

// The model as QML sees it (App.model); the screens read it through the
// typed objects below and through Home.
struct DataModelForeign {
    Q_GADGET
    QML_FOREIGN(qx::DataModel)
    QML_NAMED_ELEMENT(DataModel)
    QML_UNCREATABLE("The one model comes from App.model.")
};

// The connection card: the selected server's lines, the tunnel state and the
// text under the switch.
struct ConnectionStatus {
    Q_GADGET
    QML_VALUE_TYPE(connectionStatus)
    Q_PROPERTY(QString line1 MEMBER line1)
    Q_PROPERTY(QString line2 MEMBER line2)
    Q_PROPERTY(qx::Tunnel::State state MEMBER state)
    Q_PROPERTY(bool on MEMBER on)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString flag MEMBER flag)
    // The two states the card draws differently (compiled bindings compare
    // booleans more reliably than enum members of a value type).
    Q_PROPERTY(bool connecting READ connecting)
    Q_PROPERTY(bool connected READ connected)
public:
    bool connecting() const { return state == Tunnel::State::Connecting; }
    bool connected() const { return state == Tunnel::State::Connected; }

    QString line1; // the masked address, or "preparing" while there are no nodes
    QString line2; // the location, or the mainland notice without a selection
    Tunnel::State state = Tunnel::State::Disconnected;
    bool on = false; // connected or connecting: the switch is on
    QString status;  // the connection time, the state's name, or the tap hint
    QString flag;    // the selected node's flag picture; empty without one
    bool operator==(const ConnectionStatus &) const = default;
};

// One node as a recent tile or a server row shows it.
struct NodeView {
    Q_GADGET
    QML_VALUE_TYPE(nodeView)
    Q_PROPERTY(QString mask MEMBER mask)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString flag MEMBER flag)
    Q_PROPERTY(QString group MEMBER group)
    Q_PROPERTY(QString latency MEMBER latency)
    Q_PROPERTY(bool usable MEMBER usable)
public:
    QString mask;
    QString country;
    QString city;
    QString location; // country and city
    QString flag;
    QString group;
    QString latency; // "799 ms", ">800 ms" or empty
    bool usable = false;
    bool operator==(const NodeView &) const = default;
};

// The floating notice after a tap on a server row.
struct ServerNotice {
    Q_GADGET
    QML_VALUE_TYPE(serverNotice)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(int width MEMBER width)
public:
    QString text;
    QString action;
    int width = 0;
};

// The traffic quota card.
struct QuotaCard {
    Q_GADGET
    QML_VALUE_TYPE(quotaCard)
    Q_PROPERTY(QString used MEMBER used)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(QString limit MEMBER limit)
    Q_PROPERTY(QString day MEMBER day)
    Q_PROPERTY(bool vip MEMBER vip)
    Q_PROPERTY(QString typeText MEMBER typeText)
    Q_PROPERTY(QString resetText MEMBER resetText)
    Q_PROPERTY(bool bell MEMBER bell)
    Q_PROPERTY(double percent MEMBER percent)
    Q_PROPERTY(bool noQuota MEMBER noQuota)
public:
    QString used;      // this month's use: "1.25"
    QString unit;      // "GB" or "MB"
    QString limit;     // "of monthly limit 10.0 GB"
    QString day;       // today's use and limit
    bool vip = false;  // the account is VIP
    QString typeText;  // "account type: VIP"
    QString resetText; // "reset time 08:00"
    bool bell = false; // most of the month's traffic is used
    double percent = 0;
    bool noQuota = false; // a limit is exceeded: the figures turn red
    bool operator==(const QuotaCard &) const = default;
};

} // namespace qx
