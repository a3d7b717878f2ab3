/*
 * Builds a Node from its JSON record, given as a parsed object or as text that is parsed first and
 * then takes the same path. A member of an unexpected kind leaves its field at the default instead
 * of failing the node; only a text that is no JSON object gives none.
 */
#include "node.h"

#include "platform/json_number.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace qx {

namespace {
QString text(const QJsonObject &o, QLatin1StringView key) { return o.value(key).toString(); }
} // namespace

Node Node::fromJson(const QJsonObject &record)
{
    Node n;
    n.nasname = text(record, QLatin1StringView("nasname"));
    // Anything but an object becomes an empty object here, so code and name both read as empty.
    const QJsonObject country = record.value(QLatin1StringView("country")).toObject();
    n.countryCode = text(country, QLatin1StringView("code"));
    n.countryName = text(country, QLatin1StringView("name"));
    n.city = text(record, QLatin1StringView("city"));
    n.username = text(record, QLatin1StringView("username"));
    n.vpnPassword = text(record, QLatin1StringView("vpnpassword"));
    n.serverId = text(record, QLatin1StringView("serverid"));
    const QJsonValue port = record.value(QLatin1StringView("port"));
    if (port.isString())
        n.port = port.toString();
    else if (port.isDouble())
        n.port = QString::number(jsonInteger(port, 0));
    if (const QJsonValue group = record.value(QLatin1StringView("group")); group.isString())
        n.group = group.toString();
    if (const QJsonValue ping = record.value(QLatin1StringView("pingms")); ping.isDouble())
        n.pingMs = ping.toDouble();
    n.hasOwnAccount = record.contains(QLatin1StringView("username"));
    return n;
}

std::optional<Node> Node::fromText(QByteArrayView utf8)
{
    QJsonParseError error{};
    // Wraps the bytes without copying them, so they must stay alive until the parse returns; the
    // document does not refer to them afterwards.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(utf8.data(), utf8.size()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}

} // namespace qx
