// The fitness skin's frame and the home page cards: texts and actions.
#include "home_controller.h"

#include "home_card_rules.h"

#include "app_controller.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "model/account_controller.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/display_helpers.h"
#include "platform/analytics.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QQmlEngine>

namespace qx {

namespace {

using zephyx::ZephyxVpnState;

constexpr auto kNoSelectionMask = ".*.*.";
constexpr int kNoticeWidth = 260;
constexpr int kNoticeWidthWide = 320;

QString localized(const char *key) { return l10n::text(key); }

QString member(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Logs the failure of a started operation; the stored state stays as it is.
QCoro::Task<> guarded(QString label, QCoro::Task<> task, QPointer<DataModel> notifyAfter)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        logger().error(QVariantList{label, QString::fromUtf8(e.what())});
        co_return;
    }
    if (notifyAfter)
        notifyAfter->notifyListeners();
}

} // namespace

HomeController::HomeController(DataModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

HomeController *HomeController::create(QQmlEngine *, QJSEngine *)
{
    static auto *controller = new HomeController(nullptr, QCoreApplication::instance());
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

DataModel *HomeController::model() const
{
    return m_model ? m_model : AppController::instance()->model();
}

AccountController *HomeController::account()
{
    if (m_accountModel != model()) {
        delete m_account;
        m_accountModel = model();
        m_account = new AccountController(m_accountModel, this);
    }
    return m_account;
}

// ---- the frame ---------------------------------------------------------------

bool HomeController::singlePage() const
{
    const auto &id = globals().packageInfo.packageName;
    return id.endsWith(QLatin1String("driskelvpn")) || id.endsWith(QLatin1String("_bellothvpn"));
}

int HomeController::tabIndex() const { return model() ? model()->currentTabIndex() : 0; }

bool HomeController::selectTab(int index)
{
    if (!model() || model()->currentTabIndex() == index)
        return false;
    model()->setCurrentTabIndex(index);
    return true;
}

void HomeController::bodyBuilt()
{
    auto *m = model();
    if (!m)
        return;
    account()->authCheck();
    if (singlePage() || !m->analyticsObserver())
        return;
    if (m->currentTabIndex() == 0)
        m->analyticsObserver()->setCurrentScreen(QStringLiteral("Main Page"), QStringLiteral("PageMain"));
    else
        m->analyticsObserver()->setCurrentScreen(QStringLiteral("Setting Page"), QStringLiteral("PageSetting"));
}

void HomeController::share(int x, int y, int width, int height)
{
    account()->shareApp(x, y, width, height);
}

QString HomeController::profileTitle() const
{
    return globals().packageInfo.appName + QStringLiteral(" Profile");
}

bool HomeController::takeFirstPageEntrance() { return std::exchange(m_firstPage, false); }
bool HomeController::takeFirstStripEntrance() { return std::exchange(m_firstStrip, false); }

// ---- home page texts -----------------------------------------------------------

QString HomeController::statusTitle() const
{
    QString state = model() ? zephyx::name(model()->zephyxVpnState()) : QStringLiteral("disconnected");
    state.replace(QLatin1String("error"), QLatin1String("disconnected"));
    return localized("vpn_statics") + QStringLiteral(": ") + capitalize(state);
}

QString HomeController::accountTitle() const
{
    return model() && model()->_serviceType() == QLatin1String("VIP") ? localized("tip") : localized("moretraff_title");
}

QString HomeController::accountAction() const
{
    const QString type = model() ? model()->_serviceType() : QStringLiteral("NotLogin");
    if (type == QLatin1String("VIP"))
        return localized("ip_info");
    return type == QLatin1String("NotLogin") ? localized("sign_in") : localized("share_app");
}

QString HomeController::noteText() const
{
    auto *m = model();
    if (!m)
        return QString();
    const QString type = m->_serviceType();
    if (m->zephyxVpnState() == ZephyxVpnState::connected) {
        return localized("vpn_connected") + QStringLiteral(", ") + l10n::message("user_type", {type})
            + QStringLiteral(", ") + localized("allow_server_type") + QStringLiteral(": ")
            + m->allowServerGroupList().join(QStringLiteral(", "));
    }
    const QJsonObject ip = m->IPInfo();
    const auto orText = [&](const char *key, const QString &fallback) {
        return ip.contains(QLatin1String(key)) ? ip.value(QLatin1String(key)).toVariant().toString() : fallback;
    };
    QString text = localized("your_ip") + QLatin1Char(' ') + orText("ip", QString()) + QStringLiteral(":\n")
        + orText("country", QStringLiteral("unknow country")) + QLatin1Char(' ')
        + orText("subdivisions", QString()) + QLatin1Char(' ')
        + orText("city", QStringLiteral("unknow city")) + QLatin1Char('\n');
    const auto platform = seams::platform();
    if (type != QLatin1String("VIP") && member(ip, "countrycode") == QLatin1String("CN")
        && m->selectedIPMask() == QLatin1String(kNoSelectionMask))
        text += localized("ban_mainland_ip");
    else if (platform == OsPlatform::Windows)
        text += QStringLiteral("CONNECT the [auto.vpn.**] VPN item in System-Network-Setting MANUALLY if window pops up.");
    else if (platform == OsPlatform::Linux)
        text += QStringLiteral("Make sure network-manager strongswan is INSTALLED.");
    return text;
}

QString HomeController::actionIcon(const QString &actionText) const
{
    if (actionText == localized("share_app"))
        return QStringLiteral("share");
    if (actionText == localized("sign_in"))
        return QStringLiteral("login");
    return QStringLiteral("refresh");
}

void HomeController::titleAction(const QString &title, const QString &actionText)
{
    QPointer<DataModel> m = model();
    if (!m)
        return;
    if (title.startsWith(localized("vpn_statics"))) {
        guarded(QStringLiteral("update_userInfo"), m->update_userInfo(), m);
    } else if (title == localized("server_list")) {
        guarded(QStringLiteral("update_nodeList"), m->update_nodeList(), m);
    } else if (title == localized("latest_server")) {
        m->setNodeLatest({});
        m->notifyListeners();
    } else if (actionText == localized("sign_in")) {
        account()->loginlogout();
    } else if (actionText == localized("share_app")) {
        account()->shareApp();
    } else if (actionText == localized("ip_info")) {
        logger().info(QStringLiteral("old: ") + member(m->IPInfo(), "ip"));
        [](QPointer<DataModel> m) -> QCoro::Task<> {
            co_await guarded(QStringLiteral("update_IPInfo"), m->update_IPInfo(), nullptr);
            if (m)
                logger().info(QStringLiteral("new: ") + member(m->IPInfo(), "ip"));
        }(m);
    }
}

// ---- connection card -------------------------------------------------------------

QVariantMap HomeController::runningState() const
{
    auto *m = model();
    if (!m)
        return {};
    const auto state = m->zephyxVpnState();
    const QString mask = m->selectedIPMask();
    return {
        {QStringLiteral("line1"), m->nodeList().isEmpty() ? localized("vpn_preparing") : mask},
        {QStringLiteral("line2"), mask == QLatin1String(kNoSelectionMask) ? localized("ban_mainland_ip") : m->selectedLocation()},
        {QStringLiteral("on"), m->isVpnOn()},
        {QStringLiteral("connecting"), state == ZephyxVpnState::connecting},
        {QStringLiteral("connected"), state == ZephyxVpnState::connected},
        {QStringLiteral("disconnected"), state == ZephyxVpnState::disconnected},
        {QStringLiteral("status"), state == ZephyxVpnState::disconnected ? localized("tap_to_switch") : m->vpnStatusString()},
        {QStringLiteral("flag"), flagSource(m->selectedItem())},
    };
}

void HomeController::toggleVpn()
{
    if (auto *m = model())
        guarded(QStringLiteral("toggleVpn"), m->toggleVpn(), nullptr);
}

void HomeController::runningTick()
{
    auto *m = model();
    if (!m || m->zephyxVpnState() != ZephyxVpnState::connected)
        return;
    const QDateTime now = seams::now();
    if (m->userInfoCheckTime.secsTo(now) / 60 < kQuotaCheckMinutes)
        return;
    guarded(QStringLiteral("update_userInfo"), m->update_userInfo(false), nullptr);
    m->userInfoCheckTime = now;
}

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
        analytics->logEvent(QStringLiteral("click"),
                            {{QStringLiteral("method"), QStringLiteral("SelectNode")},
                             {QStringLiteral("allow"), usable ? QStringLiteral("true") : QStringLiteral("false")},
                             {QStringLiteral("ip"), member(node, "nasname")},
                             {QStringLiteral("city"), member(node, "city")},
                             {QStringLiteral("country"), member(node.value(QLatin1String("country")).toObject(), "code")}});
    }
    const auto notice = [](const QString &text, const QString &action, int width) {
        return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("action"), action}, {QStringLiteral("width"), width}};
    };
    if (m->isVpnOn())
        return notice(QStringLiteral("disconnect vpn first"), QStringLiteral("Fail"), kNoticeWidth);
    if (!usable)
        return notice(QStringLiteral("not allow"), QStringLiteral("Fail"), kNoticeWidthWide);
    m->setSelectedItem(node);
    return notice(localized("selected"), QStringLiteral("OK"), kNoticeWidth);
}

// ---- quota card ------------------------------------------------------------------

QVariantMap HomeController::quota() const
{
    return model() ? quotaCard(*model(), seams::now().offsetFromUtc()) : QVariantMap();
}

QList<QPointF> HomeController::wavePoints(double phase, double percent, int x0) const
{
    return qx::wavePoints(phase, percent, x0);
}

} // namespace qx
