#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

namespace qx {

// One VPN node, read once from its record ({"nasname": ..., "group": ...,
// "country": {"code": ..., "name": ...}, "city": ..., "port": ...,
// "serverid": ..., and on older records "username" and "vpnpassword"}).
// A text member that is missing or holds another kind of value reads as
// empty text. The record's JSON stays what is stored (NodeRecords) and what
// the reports send; everything else reads these members.
struct Node {
    Q_GADGET
    Q_PROPERTY(QString nasname MEMBER nasname)
    Q_PROPERTY(QString group READ groupText)
    Q_PROPERTY(QString countryCode MEMBER countryCode)
    Q_PROPERTY(QString countryName MEMBER countryName)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString vpnPassword MEMBER vpnPassword)
    Q_PROPERTY(QString serverId MEMBER serverId)
    Q_PROPERTY(QString port MEMBER port)
public:
    QString nasname;     // the address, and the node's identity when not empty
    QString countryCode; // "JP"
    QString countryName; // "Japan"
    QString city;
    QString username; // the node's own VPN account (older nodes), else empty
    QString vpnPassword;
    QString serverId; // the remote identity the tunnel checks
    // The port as text: a text as it stands, a number as a whole number;
    // empty when missing or neither.
    QString port;
    // The group when "group" is a text: a group named "" is still a group,
    // and a node without one belongs to none.
    std::optional<QString> group;
    // The measured latency in milliseconds when "pingms" is a number.
    std::optional<double> pingMs;
    // The record has a "username" member, whatever its value: such a node
    // signs the tunnel with the older certificate authority.
    bool hasOwnAccount = false;

    QString groupText() const { return group.value_or(QString()); }
    // The address when it is not empty.
    std::optional<QString> identity() const
    {
        return nasname.isEmpty() ? std::nullopt : std::optional<QString>(nasname);
    }

    static Node fromJson(const QJsonObject &record);
    // None when the text is not a JSON object.
    static std::optional<Node> fromText(QByteArrayView utf8);

    bool operator==(const Node &) const = default;
};

} // namespace qx

Q_DECLARE_METATYPE(qx::Node)
