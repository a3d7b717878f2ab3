// The recent servers strip and the rows of the server list: their views and
// their taps.
#include "home_controller.h"
#include "home_controller_parts.h"
#include "server_rows_model.h"

#include "home_card_rules.h"

#include "model/data_model.h"
#include "model/display_helpers.h"
#include "platform/analytics.h"

#include <QJsonArray>

namespace qx {

using namespace home;

namespace {
// Turns node records into views for QML and handles taps on them. nodeView fills what depends on
// the node alone, and serverRow adds whether the account may use it. Taps arrive as list positions
// and are resolved against the model's current list. A tap in the server list passes through the
// connection and permission checks before it selects; a recent server is selected directly.
constexpr int kNoticeWidth = 260;
constexpr int kNoticeWidthWide = 320;
} // namespace

// Leaves usable unset, because permission depends on the account; callers that need it fill it in
// afterwards.
NodeView HomeController::nodeView(const Node &node) const
{
    NodeView v;
    v.mask = ipMask(node.nasname);
    v.country = node.countryName;
    v.city = node.city;
    v.location = v.country + QLatin1Char(' ') + v.city;
    v.flag = flagSource(node);
    v.group = node.groupText();
    v.latency = latencyText(node);
    return v;
}

NodeView HomeController::serverRow(const Node &node) const
{
    NodeView v = nodeView(node);
    v.usable = model() && model()->accountStatus().allowsNode(node);
    return v;
}

QVariantList HomeController::recentNodes() const
{
    QVariantList out;
    if (auto *m = model())
        for (const QJsonValue &node : m->nodeLatest())
            out.append(QVariant::fromValue(nodeView(Node::fromJson(node.toObject()))));
    return out;
}

QAbstractItemModel *HomeController::serverRows() const { return m_serverRows; }

void HomeController::selectRecent(int index)
{
    auto *m = model();
    if (!m)
        return;
    const QJsonArray latest = m->nodeLatest();
    // The strip may have changed since it was drawn, so a position outside the current list is
    // ignored.
    if (index >= 0 && index < latest.size())
        m->nodes().select(latest.at(index).toObject());
}

ServerNotice HomeController::serverTapNotice(int index)
{
    auto *m = model();
    if (!m)
        return {};
    const NodeRecords nodes = m->nodeRecords();
    // The empty notice returned here tells tapServer that there is nothing to show.
    if (index < 0 || index >= nodes.size())
        return {};
    const QJsonObject record = nodes.at(index);
    const Node node = Node::fromJson(record);
    const bool usable = m->accountStatus().allowsNode(node);
    // Logged before the checks below, so refused taps are counted as well, with "allow" telling
    // them apart.
    if (auto *analytics = m->analyticsObserver()) {
        analytics->logEvent(QStringLiteral("click"),
                            {{QStringLiteral("method"), QStringLiteral("SelectNode")},
                             {QStringLiteral("allow"), usable ? QStringLiteral("true") : QStringLiteral("false")},
                             {QStringLiteral("ip"), node.nasname},
                             {QStringLiteral("city"), node.city},
                             {QStringLiteral("country"), node.countryCode}});
    }
    // Comes before the permission check: while connected, even a server the account may not use
    // gets the disconnect notice.
    if (m->isVpnOn())
        return {QStringLiteral("disconnect vpn first"), QStringLiteral("Fail"), kNoticeWidth};
    if (!usable)
        return {QStringLiteral("not allow"), QStringLiteral("Fail"), kNoticeWidthWide};
    // Reached only when the tunnel is off and the node is allowed; the whole record is stored, not
    // the parsed node.
    m->nodes().select(record);
    return {localized("selected"), QStringLiteral("OK"), kNoticeWidth};
}

ServerNotice HomeController::tapServer(int index)
{
    const ServerNotice notice = serverTapNotice(index);
    // An empty text means no model or a position outside the list, and the notice bar is left
    // alone.
    if (!notice.text.isEmpty())
        Q_EMIT serverNoticeShown(notice);
    return notice;
}

} // namespace qx
