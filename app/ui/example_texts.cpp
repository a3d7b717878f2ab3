// The ZephyxVpnExample skin's texts: the public address, the body's slots
// and lines, the icons by application id, and the drawer's lines.
#include "example_controller.h"

#include "l10n/localizations.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/display_helpers.h"
#include "model/ip_place.h"

#include <QJsonObject>

namespace qx {

using zephyx::ZephyxVpnState;

namespace {
// The page's and the drawer's values are worked out afresh from the model at each read, and
// nothing is stored here. An empty shown address stands for "not known yet": it decides the server
// row's icon, whether that row can be tapped and, outside a connection, whether the button shows
// the sync icon. The package name chooses the icon family. Without a model, body() and drawer()
// return their default values.
constexpr auto kIconFolder = "qrc:/assets/zephyx_vpn_example/icon-";
// A selected mask equal to this text counts as no server chosen.
constexpr auto kNoSelectionMask = ".*.*.";
// The leading blank is part of the word, so removing it leaves no stray blank behind.
constexpr auto kLimitWord = " Limit";
// This and the next text are two halves of one bracket, filling the country and the city while
// these are unset.
constexpr auto kLoadingCountry = "[Loading";
constexpr auto kLoadingCity = "...]";

// The banner's box, and the gap that stands for it where no banner is shown.
constexpr int kBannerHeight = 64;
constexpr int kNoBannerGap = 10;
constexpr double kConnectedTopGap = 20;
constexpr int kConnectedTextSize = 18;
constexpr int kConnectingTextSize = 20;
constexpr int kExposureTextSize = 15;

// icon("sync") gives "qrc:/assets/zephyx_vpn_example/icon-sync.png".
QString icon(const char *name) { return QLatin1String(kIconFolder) + QLatin1String(name) + QStringLiteral(".png"); }

// No model is treated like an empty address record, so callers get their fallback texts.
IpPlace ipPlace(const DataModel *m) { return IpPlace::fromJson(m ? m->IPInfo() : QJsonObject()); }

enum class Brand { Driskel, Pellacor, Other };

Brand brand()
{
    // Only the end of the name is compared, with case, so what stands before it may vary.
    const QString &id = globals().packageInfo.packageName;
    if (id.endsWith(QLatin1String("driskelvpn")))
        return Brand::Driskel;
    if (id.endsWith(QLatin1String("pellacorvpn")))
        return Brand::Pellacor;
    return Brand::Other;
}
} // namespace

QString ExampleController::shownAddress() const { return ipPlace(model()).ip.orIfUnset(QString()); }
QString ExampleController::shownCountry() const
{
    return ipPlace(model()).country.orIfUnset(QLatin1String(kLoadingCountry));
}
QString ExampleController::shownCity() const { return ipPlace(model()).city.orIfUnset(QLatin1String(kLoadingCity)); }

QString ExampleController::buttonIcon(const DataModel &m) const
{
    const bool connected = m.zephyxVpnState() == ZephyxVpnState::connected;
    // Tested before the brand, so sync replaces the icon of every brand; a connected tunnel never
    // shows it, even with the address unknown.
    if (!connected && shownAddress().isEmpty())
        return icon("sync");
    switch (brand()) {
    case Brand::Driskel: return icon("soccer");
    // The one brand whose button icon depends on the tunnel once the address is known.
    case Brand::Pellacor: return connected ? icon("shield-verified") : icon("shield-cross");
    case Brand::Other: break;
    }
    return icon("airplane");
}

QString ExampleController::serverIcon() const
{
    // Unlike the button's icon, this one follows the address alone, not the tunnel's state.
    const bool unknown = shownAddress().isEmpty();
    switch (brand()) {
    case Brand::Driskel: return unknown ? icon("football") : icon("soccer");
    case Brand::Pellacor: return unknown ? icon("shield-off") : icon("shield-verified");
    case Brand::Other: break;
    }
    return unknown ? icon("airplane-off") : icon("airplane");
}

QString ExampleController::headline(const DataModel &m) const
{
    switch (m.zephyxVpnState()) {
    case ZephyxVpnState::connected:
        // A text of two lines, "A\nB", becomes "A, B"; a blank line then sets the status off.
        return l10n::text("info_connected").replace(QLatin1Char('\n'), QStringLiteral(", ")) + QStringLiteral("\n\n")
               + m.vpnStatusString();
    case ZephyxVpnState::connecting: return l10n::text("vpn_connecting");
    // The remaining states, disconnecting among them, show the exposure text.
    default: break;
    }
    QString text = l10n::message("info_ready", {shownCountry(), shownCity(), shownAddress()}) + QLatin1Char('\n');
    // The extra line needs all three: no VIP account, an address in CN and no server chosen. The
    // text before it already ends in a line feed.
    if (!m.isVIP() && m.IPInfo().value(QLatin1String("countrycode")).toString() == QLatin1String("CN")
        && m.selectedIPMask() == QLatin1String(kNoSelectionMask))
        text += l10n::text("ban_mainland_ip");
    return text;
}

ExampleBody ExampleController::body() const
{
    ExampleBody b;
    auto *m = model();
    if (!m)
        return b;
    const auto state = m->zephyxVpnState();
    const bool vip = m->isVIP();
    b.connected = state == ZephyxVpnState::connected;
    b.connecting = state == ZephyxVpnState::connecting;
    // Scales with the window: at a height of 960, s(40) is 60.
    const auto s = [this](double x) { return screenAwareSize(x); };

    if (b.connected) {
        // While connected the banner needs a mobile platform and an account without VIP; otherwise
        // a gap of 10 remains.
        b.adBanner = isMobile() && !vip;
        b.adHeight = b.adBanner ? kBannerHeight : kNoBannerGap;
    } else {
        // Without VIP the 64 stay reserved while connecting or disconnecting, although the banner
        // itself is hidden then.
        b.adHeight = vip ? 0 : kBannerHeight;
        b.adBanner = !vip && !b.connecting && state != ZephyxVpnState::disconnecting;
    }
    // The connected gap is a fixed 20, while the other one grows with the window.
    b.gapAfterAd = b.connected ? kConnectedTopGap : s(35);
    b.gapAfterText = b.connected ? s(30) : b.connecting ? s(35) : s(40);
    b.gapAfterButton = s(50);
    b.gapAfterServer = b.connecting ? s(30) : s(40);
    b.gapAfterLine = b.connecting ? s(40) : s(20);
    b.headline = headline(*m);
    b.headlineSize = b.connected ? kConnectedTextSize : b.connecting ? kConnectingTextSize : kExposureTextSize;

    b.trafficMonth = m->monStr().remove(QLatin1String(kLimitWord)) + QStringLiteral(", ");
    b.trafficDay = m->dayStr().remove(QLatin1String(kLimitWord));
    b.trafficOrange = m->noQuotaTraffic();
    b.accountLine = l10n::message("user_type", {m->_serviceType()}) + QStringLiteral(", ")
                    + l10n::text("allow_server_type") + QStringLiteral(": ")
                    + m->allowServerGroupList().join(QStringLiteral(", "));

    b.buttonIcon = buttonIcon(*m);
    b.serverIcon = serverIcon();
    // The selected item is read only once there are nodes; until then the row says it is
    // preparing.
    if (!m->hasNodes()) {
        b.serverText = l10n::text("vpn_preparing") + QStringLiteral(" ... ");
    } else {
        b.serverText =
            substring(Node::fromJson(m->selectedItem()).countryName) + QLatin1Char(' ') + m->selectedIPMask();
    }
    // The same condition as in tapServerRow(), so the row looks tappable exactly when a tap opens
    // the picker.
    b.serverTappable = !shownAddress().isEmpty();
    return b;
}

ExampleDrawerTexts ExampleController::drawer() const
{
    ExampleDrawerTexts d;
    auto *m = model();
    if (!m)
        return d;
    const QJsonObject device = m->deviceInfo();
    const QJsonObject user = m->userInfo();
    const auto type = m->accountType();
    // App "Zub Example" with version "1.4" gives "Example v1.4 | " and the account type.
    d.nameLine = device.value(QLatin1String("app")).toString().remove(QStringLiteral("Zub ")) + QStringLiteral(" v")
                 + device.value(QLatin1String("version")).toString() + QStringLiteral(" | ") + m->_serviceType();
    const QString email = UserRecord::fromJson(user).emailText();
    // Any text without "@" counts as no address and gives the invitation instead.
    d.mailLine = email.contains(QLatin1Char('@'))
                     ? emailMask(email)
                     : l10n::text("moretraff_title") + QLatin1Char(' ') + l10n::text("sign_in");
    d.slogan = l10n::text("nodiffvpn");
    // A code of null counts as none.
    const QJsonValue referer = user.value(QLatin1String("referer"));
    // Going through QVariant also turns a numeric code into text, where QJsonValue::toString()
    // would give an empty string. With no code, a signed-in account is invited to enter one, and a
    // signed-out one sees only the label.
    QString code;
    if (!referer.isUndefined() && !referer.isNull())
        code = referer.toVariant().toString();
    else if (type != Account::Type::NotLogin)
        code = l10n::text("tap_to_input");
    d.referLine = l10n::text("refercode") + QLatin1Char(' ') + code;
    d.rateLine = l10n::text("ratereview") + QStringLiteral(" App");
    d.signedOut = type == Account::Type::NotLogin;
    d.signLine = d.signedOut ? l10n::text("sign_in") : l10n::text("logout");
    d.deleteLine = l10n::text("delete") + QLatin1Char(' ') + l10n::text("account");
    return d;
}

} // namespace qx
