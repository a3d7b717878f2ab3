// The recent servers strip and the rows of the server list: their views and
// their taps.
#include "home_controller.h"
#include "home_controller_parts.h"

#include "home_card_rules.h"

#include "model/data_model.h"
#include "model/display_helpers.h"
#include "platform/analytics.h"

#include <QJsonArray>

namespace qx {

using namespace home;

namespace {

constexpr int kNoticeWidth = 260;
constexpr int kNoticeWidthWide = 320;

} // namespace

// ---- recent servers and server rows ------------------------------------------------

QVariantMap HomeController::nodeView(const QJsonObject &node) const
{
    const QJsonObject country = node.value(QLatin1String("country")).toObject();
    return {
        {QStringLiteral("mask"), ipMask(member(node, "nasname"))},
        {QStringLiteral("country"), member(country, "name")},
        {QStringLiteral("city"), member(node, "city")},
        {QStringLiteral("flag"), flagSource(node)},
    };
}

void HomeController::selectRecent(int index)
{
    auto *m = model();
    if (!m)
        return;
    const QJsonArray latest = m->nodeLatest();
    if (index >= 0 && index < latest.size())
        m->setSelectedItem(latest.at(index).toObject());
}

QVariantMap HomeController::serverRow(const QJsonObject &node) const
{
    auto out = nodeView(node);
    out.insert(QStringLiteral("location"), out.value(QStringLiteral("country")).toString() + QLatin1Char(' ')
                                               + out.value(QStringLiteral("city")).toString());
    out.insert(QStringLiteral("group"), member(node, "group"));
    out.insert(QStringLiteral("latency"), latencyText(node));
    out.insert(QStringLiteral("usable"), model() && model()->isAllowConect(node));
    return out;
}

QVariantMap HomeController::tapServer(int index)
{
    auto *m = model();
    if (!m)
        return {};
    const QJsonArray nodes = m->nodeList();
    if (index < 0 || index >= nodes.size())
        return {};
    const QJsonObject node = nodes.at(index).toObject();
    const bool usable = m->isAllowConect(node);
    if (auto *analytics = m->analyticsObserver()) {
        analytics->logEvent(
            QStringLiteral("click"),
            {{QStringLiteral("method"), QStringLiteral("SelectNode")},
             {QStringLiteral("allow"), usable ? QStringLiteral("true") : QStringLiteral("false")},
             {QStringLiteral("ip"), member(node, "nasname")},
             {QStringLiteral("city"), member(node, "city")},
             {QStringLiteral("country"), member(node.value(QLatin1String("country")).toObject(), "code")}});
    }
    const auto notice = [](const QString &text, const QString &action, int width) {
        return QVariantMap{
            {QStringLiteral("text"), text}, {QStringLiteral("action"), action}, {QStringLiteral("width"), width}};
    };
    if (m->isVpnOn())
        return notice(QStringLiteral("disconnect vpn first"), QStringLiteral("Fail"), kNoticeWidth);
    if (!usable)
        return notice(QStringLiteral("not allow"), QStringLiteral("Fail"), kNoticeWidthWide);
    m->setSelectedItem(node);
    return notice(localized("selected"), QStringLiteral("OK"), kNoticeWidth);
}

} // namespace qx
