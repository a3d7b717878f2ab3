// The KavrinVpn skin's texts and states, and what its taps start.
#include "kavrin_controller.h"

#include "app_controller.h"
#include "dialog_host.h"
#include "l10n/localizations.h"
#include "model/account_controller.h"
#include "model/data_model.h"
#include "model/display_helpers.h"
#include "platform/task_group.h"
#include "server_list_controller.h"
#include "skin_fonts.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace qx {

namespace {
// Masked in the account line when the user record carries no address.
constexpr auto kPlaceholderEmail = "user@example.com";
// The selection's mask while no server is chosen.
constexpr auto kNoSelectionMask = ".*.*.";
// Between the country and the address of the selected server.
// The page brings a font with this sign: few systems have one.
constexpr char16_t kServerSeparator = u'\u1BE4';

// A missing key or a value that is not a string gives an empty string, so comparisons with it
// simply fail.
QString textOf(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
} // namespace

// A model given here is followed at once; with null, create arranges for follow to be called when
// the application has a model.
KavrinController::KavrinController(DataModel *model, AccountController *account, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_account(account)
{
    if (m_model)
        follow(m_model);
}

KavrinController *KavrinController::create(QQmlEngine *, QJSEngine *)
{
    // Runs once per process, so the fonts are added once and every engine shares the same
    // controller.
    static auto *controller = [] {
        // The client added it at start; a bare engine (tests) has not.
        skinFonts::add(skinFonts::filesOf(HomeSkin::KavrinVpn));
        auto *c = new KavrinController(nullptr, nullptr, QCoreApplication::instance());
        AppController::whenModel(c, [c](DataModel *model) { c->follow(model); });
        return c;
    }();
    // Keeps the QML engine from deleting the object behind the static pointer.
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

// Asked for at each use and may be null before the application has a model, hence the checks in
// the callers.
DataModel *KavrinController::model() const { return m_model ? m_model : AppController::instance()->model(); }

AccountController *KavrinController::account() const
{
    return m_account ? m_account : DialogHost::instance()->account();
}

void KavrinController::follow(DataModel *model)
{
    // Following the same model again would double the connections and so the signals.
    if (m_followed == model)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = model;
    // A notification from the model may concern anything, so both signals go out; tunnel and
    // selection changes below send just connectionChanged.
    connect(model, &DataModel::listenersNotified, this, [this] {
        Q_EMIT changed();
        Q_EMIT connectionChanged();
    });
    connect(&model->connection(), &ConnectionController::stateChanged, this, &KavrinController::connectionChanged);
    connect(&model->nodes(), &NodeSelection::selectionChanged, this, &KavrinController::connectionChanged);
    // Lets bindings that were read without a model pick up its values.
    Q_EMIT changed();
    Q_EMIT connectionChanged();
}

// ---- banner slot, traffic and account line -------------------------------------------

bool KavrinController::bannerSlot() const
{
    auto *m = model();
    // Before a model exists the account kind is unknown and the slot is kept, as for accounts that
    // are not VIP.
    return isMobile() && (!m || m->accountType() != Account::Type::VIP);
}

QString KavrinController::trafficText() const
{
    auto *m = model();
    return m ? m->monStr() + QLatin1Char('\n') + m->dayStr() : QString();
}

bool KavrinController::noQuota() const { return model() && model()->noQuotaTraffic(); }

QString KavrinController::deleteLink() const
{
    auto *m = model();
    // Offered to signed-in users on mobile and Apple platforms; elsewhere the empty text leaves no
    // link.
    if (!m || m->accountType() == Account::Type::NotLogin || !(isMobile() || isApple()))
        return QString();
    return QStringLiteral("[ ") + l10n::text("delete") + QStringLiteral("? ]");
}

QString KavrinController::userLabel() const
{
    auto *m = model();
    if (!m || m->accountType() == Account::Type::NotLogin)
        return l10n::text("moretraff_title");
    // The placeholder steps in when the record has no address at all; an address that is present
    // but empty is passed on as it is.
    return emailMask(UserRecord::fromJson(m->userInfo()).email.value_or(QString::fromLatin1(kPlaceholderEmail)));
}

QString KavrinController::signLink() const
{
    // No model counts as signed out, so the link then offers to sign in. Both wordings lead to
    // loginlogout.
    const bool signedOut = !model() || model()->accountType() == Account::Type::NotLogin;
    return QStringLiteral("[ ") + l10n::text(signedOut ? "sign_in" : "logout") + QStringLiteral(" ]");
}

// ---- connect button and status line ---------------------------------------------------

Tunnel::State KavrinController::tunnelState() const
{
    return model() ? Tunnel::of(model()->zephyxVpnState()) : Tunnel::State::Disconnected;
}

QString KavrinController::buttonWord() const
{
    switch (tunnelState()) {
    case Tunnel::State::Connecting: return QStringLiteral("Connecting");
    case Tunnel::State::Connected: return QStringLiteral("Connected");
    case Tunnel::State::Disconnecting: return QStringLiteral("Disconnecting");
    // Also covers states outside the three above, so the button has a word in every state.
    default: return QStringLiteral("Disconnected");
    }
}

bool KavrinController::referPromptApplies() const
{
    auto *m = model();
    if (!m)
        return false;
    const Account::Type type = m->accountType();
    if (type == Account::Type::VIP || type == Account::Type::NotLogin)
        return false;
    const QJsonValue referer = m->userInfo().value(QLatin1String("referer"));
    // A missing or null referer means no code has been entered yet; an empty string counts as a
    // value and ends the prompt.
    return referer.isUndefined() || referer.isNull();
}

QString KavrinController::statusText() const
{
    auto *m = model();
    if (!m)
        return QString();
    // The order sets the priority: a live tunnel's status comes first, then the referral prompt,
    // the notice for CN addresses, the setup hint, and last the plain invitation to connect.
    if (m->isVpnOn())
        return m->vpnStatusString();
    if (referPromptApplies())
        return l10n::text("moretraff_title") + QLatin1Char(' ') + l10n::text("tap_to_input");
    // The referral test above has already returned for many free accounts, so this notice is
    // reached by signed-out users and by accounts that have a referer.
    if (m->accountType() != Account::Type::VIP && textOf(m->IPInfo(), "countrycode") == QLatin1String("CN")
        && m->selectedIPMask() == QLatin1String(kNoSelectionMask))
        return l10n::text("ban_mainland_ip");
    const QString hint = m->connection().vpn().setupHint();
    return hint.isEmpty() ? l10n::text("tap_connect") : hint;
}

bool KavrinController::statusBold() const { return model() && model()->isVpnOn(); }

QString KavrinController::referLink() const
{
    // Mirrors the first two tests of statusText, so the link appears exactly when the status line
    // shows the referral prompt. Change both together.
    if (statusBold() || !referPromptApplies())
        return QString();
    return QStringLiteral(" [ ") + l10n::text("refercode") + QStringLiteral(" ] ");
}

// ---- selected server and share -------------------------------------------------------

QString KavrinController::serverText() const
{
    auto *m = model();
    // Until the node list has arrived there is nothing to choose from, so the line says it is
    // preparing.
    if (!m || !m->hasNodes())
        return l10n::text("vpn_preparing") + QStringLiteral(" ... ");
    const QString country = Node::fromJson(m->selectedItem()).countryName;
    // With nodes but no country in the selection, the invitation to switch takes the country's
    // place; the mask follows in both cases.
    return QLatin1Char(' ') + (country.isEmpty() ? l10n::text("tap_to_switch") : country) + QLatin1Char(' ')
           + QChar(kServerSeparator) + QStringLiteral("  ") + m->selectedIPMask();
}

QString KavrinController::serverFlag() const
{
    auto *m = model();
    if (!m)
        return QString();
    // Goes through the server list's row builder, so the flag here is the same picture source as
    // in the list.
    const ServerRow row = servers::row(Node::fromJson(m->selectedItem()), true, QString());
    return row.flagSource;
}

QString KavrinController::shareText() const { return l10n::text("share_app"); }

// ---- taps -----------------------------------------------------------------------------

void KavrinController::bodyBuilt()
{
    // Needs both: the sign-in check is skipped while there is no model, even if the account
    // actions exist.
    if (model() && account())
        account()->authCheck();
}

void KavrinController::surroundingsChanged(int width, int height)
{
    // A square window counts as portrait.
    const bool landscape = width > height;
    // Signals only when the orientation flips: going from 800 x 600 to 900 x 600 changes nothing,
    // to 600 x 800 does.
    if (landscape == m_landscape)
        return;
    m_landscape = landscape;
    Q_EMIT landscapeChanged();
}

// Has no counter; the signal alone makes QML read the connection texts again.
void KavrinController::tick() { Q_EMIT connectionChanged(); }

void KavrinController::toggleVpn()
{
    // Detached, so the tap returns without waiting; progress shows through the stateChanged signal
    // that follow connects.
    if (auto *m = model())
        detach(QStringLiteral("toggleVpn"), m->connection().toggleVpn());
}

void KavrinController::deleteAccount()
{
    if (account())
        account()->deleteAccount();
}

void KavrinController::loginlogout()
{
    if (account())
        account()->loginlogout();
}

void KavrinController::referCode()
{
    if (account())
        account()->referCode();
}

void KavrinController::share(int x, int y, int width, int height)
{
    if (account())
        account()->shareApp(x, y, width, height);
}

void KavrinController::openServerList()
{
    // A repeated tap while the list is open emits nothing.
    if (m_serverListOpen)
        return;
    m_serverListOpen = true;
    Q_EMIT serverListOpenChanged();
}

void KavrinController::closeServerList(const QString &nasname)
{
    // The list is marked closed before the choice is made, so handlers of the selection change
    // already see it closed.
    if (m_serverListOpen) {
        m_serverListOpen = false;
        Q_EMIT serverListOpenChanged();
    }
    // Runs even if the list was not open, and hands nasname on unchecked; servers::choose decides
    // what it selects.
    if (auto *m = model())
        servers::choose(*m, nasname);
}

} // namespace qx
