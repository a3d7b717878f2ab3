// The rows of the server list page, its notes and its refresh, and the
// choice of a node by name.
#include "server_list_controller.h"

#include "app_controller.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/display_helpers.h"
#include "platform/task_group.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QUrl>

#include <cmath>

namespace qx {

namespace {
// Has no scheme: flagPath() uses it as is, while row() puts "qrc:/" in front for the picture it
// loads.
constexpr auto kFlagFolder = "assets/country-flags/png250px/";
constexpr auto kLockedGroupPart = "ban_";

// The group words and the medals they show as, replaced in this order.
struct GroupBadge {
    const char *word;
    const char *badge;
};
// Each word is replaced wherever it occurs and the rest of the name stays, so "gold,silver"
// becomes "🥇,🥈".
constexpr GroupBadge kGroupBadges[] = {
    {"gold", "🥇"}, {"silver", "🥈"}, {"copper", "🥉"}, {servers::kFreeGroup, "🌐"}};
constexpr auto kLockedBadge = "🏅";

QVariantList toVariants(const QList<ServerRow> &rows)
{
    QVariantList out;
    out.reserve(rows.size());
    for (const ServerRow &r : rows)
        out.append(QVariant::fromValue(r));
    return out;
}

QString describe(const QList<ServerRow> &rows)
{
    QStringList parts;
    for (const ServerRow &r : rows)
        parts << QStringLiteral("{%1 %2 %3%4}")
                     .arg(r.badge, r.address, r.label, r.usable ? QString() : QStringLiteral(" locked"));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
} // namespace

// ---- rows ------------------------------------------------------------------------

QString servers::badge(const QString &group)
{
    // Tested before the medals: "ban_gold" gives just "🏅", not "ban_🥇".
    if (group.contains(QLatin1String(kLockedGroupPart)))
        return QString::fromUtf8(kLockedBadge);
    QString out = group;
    for (const GroupBadge &b : kGroupBadges)
        out.replace(QLatin1String(b.word), QString::fromUtf8(b.badge));
    return out;
}

QString servers::latency(const Node &node)
{
    // A zero or negative time counts as not measured and leaves the row without a latency.
    if (!node.pingMs || *node.pingMs <= 0)
        return QString();
    const double ms = *node.pingMs;
    // A whole value goes through an integer, because QString::number(double) keeps six significant
    // digits and would show 1234567 as "1.23457e+06". Fractions keep that format: 12.5 gives " 🌎
    // 12.5ms".
    const QString number = ms == std::floor(ms) ? QString::number(qint64(ms)) : QString::number(ms);
    return QStringLiteral(" 🌎 ") + number + QStringLiteral("ms");
}

QString servers::flagPath(const Node &node)
{
    // An empty code still yields a path, ending in "/.png"; row() therefore tests the code itself
    // before it sets flagSource.
    const QString code = node.countryCode.toLower();
    return QLatin1String(kFlagFolder) + code + QStringLiteral(".png");
}

ServerRow servers::row(const Node &node, bool usable, const QString &selectedNasname)
{
    ServerRow r;
    r.address = node.nasname;
    r.badge = badge(node.groupText());
    r.mask = ipMask(r.address);
    r.latency = latency(node);
    r.label = node.countryName + QStringLiteral(" | ") + node.city + QLatin1Char(' ');
    r.flag = flagPath(node);
    const QString code = node.countryCode.toLower();
    // Without a code there is no picture to load rather than a missing file.
    if (!code.isEmpty())
        r.flagSource = QStringLiteral("qrc:/") + QLatin1String(kFlagFolder)
                       + QString::fromLatin1(QUrl::toPercentEncoding(code)) + QStringLiteral(".png");
    r.text = r.badge + QLatin1Char(' ') + r.mask + QLatin1Char(' ') + r.latency + QLatin1Char('\n') + r.label;
    r.usable = usable;
    // The empty test keeps a node without a name from showing as selected when nothing is
    // selected.
    r.selected = !r.address.isEmpty() && r.address == selectedNasname;
    return r;
}

bool servers::choose(DataModel &model, const QString &nasname)
{
    if (nasname.isEmpty())
        return false;
    const NodeRecords nodes = model.nodeRecords();
    // The index is optional and is tested for presence, not value, so a match at position 0 counts
    // as found.
    const auto i = nodes.indexOf(nasname);
    if (!i)
        return false;
    model.nodes().select(nodes.at(*i));
    return true;
}

// ---- the page --------------------------------------------------------------------

ServerListController::ServerListController(DataModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    if (m_model)
        follow(m_model);
}

ServerListController *ServerListController::create(QQmlEngine *, QJSEngine *)
{
    // Built on the first call and parented to the application; later calls return the same object.
    // It starts without a model and follows one once the application has it.
    static auto *controller = [] {
        auto *c = new ServerListController(nullptr, QCoreApplication::instance());
        AppController::whenModel(c, [c](DataModel *model) { c->follow(model); });
        return c;
    }();
    // Without this the engine could delete the singleton it was handed, leaving the static pointer
    // dangling for the next call.
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

// Asked afresh on each use when no model was given to the constructor. The result can be null
// before the application has a model, so callers check it.
DataModel *ServerListController::model() const { return m_model ? m_model : AppController::instance()->model(); }

void ServerListController::follow(DataModel *model)
{
    // Following the same model again would double the connections, and each change would then be
    // announced twice.
    if (m_followed == model)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = model;
    connect(model, &DataModel::listenersNotified, this, &ServerListController::changed);
    connect(&model->nodes(), &NodeSelection::selectionChanged, this, &ServerListController::changed);
    // Bindings read before the model came hold empty rows and notes; this makes them read again.
    Q_EMIT changed();
}

QString ServerListController::title() const { return QStringLiteral("VPN Servers:"); }

QString ServerListController::refreshTip() const { return l10n::text("title"); }

// One pass over the node list, keeping its order. Only an exact "freegroup" is free; every other
// group, "ban_" ones included, lands in the VIP rows, so each node is in exactly one of the two
// lists. The group is compared first so that a node is built only for the list being asked for.
QList<ServerRow> ServerListController::rows(bool free) const
{
    QList<ServerRow> out;
    auto *m = model();
    if (!m)
        return out;
    const AccountStatus account = m->accountStatus();
    const QString selected = Node::fromJson(m->selectedItem()).nasname;
    const NodeRecords nodes = m->nodeRecords();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if ((nodes.group(i) == QLatin1String(servers::kFreeGroup)) != free)
            continue;
        const Node node = nodes.node(i);
        out.append(servers::row(node, account.allowsNode(node), selected));
    }
    return out;
}

QList<ServerRow> ServerListController::freeRowList() const { return rows(true); }
QList<ServerRow> ServerListController::vipRowList() const { return rows(false); }
QVariantList ServerListController::freeRows() const { return toVariants(freeRowList()); }
QVariantList ServerListController::vipRows() const { return toVariants(vipRowList()); }

QString ServerListController::freeNote() const
{
    // The usual note gives way to the other text when no free node is listed, which includes
    // having no model.
    return freeRowList().isEmpty() ? l10n::text("ban_mainland_ip") : QStringLiteral("   With Ads, Daily-Limit");
}

QString ServerListController::vipNote() const { return QStringLiteral("   No-Ads & No-Daily-Limit"); }

QString ServerListController::note() const
{
    auto *m = model();
    if (!m)
        return QString();
    const AccountStatus account = m->accountStatus();
    const PackageInfo &package = globals().packageInfo;
    return l10n::message("user_type", {account.typeText()}) + QStringLiteral(", ") + l10n::text("allow_server_type")
           + QStringLiteral(": ") + account.allowServerGroupList().join(QStringLiteral(", ")) + QStringLiteral(" [")
           + package.appName + QStringLiteral(" v") + package.version + QLatin1Char(']');
}

void ServerListController::setRefreshing(bool on)
{
    if (m_refreshing == on)
        return;
    m_refreshing = on;
    Q_EMIT refreshingChanged();
}

void ServerListController::refresh()
{
    auto *m = model();
    if (!m || m_refreshing)
        return;
    // Set before the task starts, so that a second press during the fetch returns at the check
    // above.
    setRefreshing(true);
    // The pointers are passed as parameters because a coroutine keeps its parameters in its own
    // frame, while captures would die with the temporary lambda.
    detach(QStringLiteral("update_nodeList"),
           [](QPointer<ServerListController> self, QPointer<DataModel> m) -> QCoro::Task<> {
               // Ends the wait whether the fetch succeeds or fails.
               struct Done {
                   QPointer<ServerListController> self;
                   ~Done()
                   {
                       // Runs when the coroutine's frame goes, after the listeners were told, so
                       // the new rows are announced while refreshing is still true. The controller
                       // may be gone by then.
                       if (self)
                           self->setRefreshing(false);
                   }
               } done{self};
               co_await m->update_nodeList();
               // The model may have been destroyed during the wait, so it is tested again.
               if (m)
                   m->notifyListeners();
           }(this, m));
}

void ServerListController::pageBuilt() const
{
    auto *m = model();
    if (!m)
        return;
    logger().debug(describe(freeRowList()) + QLatin1Char(',') + describe(vipRowList()) + QStringLiteral(",\n")
                   + QString::fromUtf8(m->nodeRecords().toJsonText()));
}

} // namespace qx
