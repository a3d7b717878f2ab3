// The settings page's sections and tiles.
#include "settings_tiles.h"

#include "l10n/localizations.h"
#include "model/data_model.h"
#include "model/display_helpers.h"
#include "model/engagement.h"
#include "platform/os_platform.h"
#include "platform/seams.h"
#include "platform/task_group.h"
#include "platform/url_launcher.h"

namespace qx {

namespace {
using l10n::text;

using Action = TileAction::Kind;

// Tiles built without an action get Action::None, so tappable() is false and they only display a
// value.
SettingsTile tile(const QString &key, const QString &icon, const QString &title, const QString &value,
                  Action action = Action::None)
{
    return SettingsTile{key, icon, title, value, action};
}

SettingsSection section(const QString &header, const QList<SettingsTile> &tiles) { return {header, tiles}; }

QString rateStoreName(OsPlatform p)
{
    if (p == OsPlatform::Ios || p == OsPlatform::Macos)
        return QStringLiteral("App Store");
    if (p == OsPlatform::Android)
        return QStringLiteral("Google Play");
    return QStringLiteral("MicroSoft Store");
}

// Turns a JSON value into display text: a string passes through unchanged and a number is
// formatted, so 3.0 gives "3". Anything else, such as a bool, null, an object or a missing key,
// gives an empty string, which leaves the tile's value blank.
QString stringOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    return {};
}
} // namespace

// QML reads the tiles through this property as a QVariantList, so each SettingsTile is wrapped in
// a QVariant. The list is built anew on every read and holds copies; changing one does not change
// the section.
QVariantList SettingsSection::tileValues() const
{
    QVariantList out;
    for (const SettingsTile &t : tiles)
        out << QVariant::fromValue(t);
    return out;
}

// Builds the page from its arguments alone plus the current translations, without touching the
// model, so any mix of account and platform can be asked for. The order of the appends is the
// order on the page: profile, sharing, then either purchases or referral codes, and last the
// deletion section where it applies.
QList<SettingsSection> settingsSections(Account::Type type, const QJsonObject &userInfo, const QJsonObject &deviceInfo,
                                        OsPlatform platform, bool showVpnPassword)
{
    const bool notLogin = type == Account::Type::NotLogin;
    // A signed-out account never shows its VPN password.
    showVpnPassword = showVpnPassword && !notLogin;
    const UserRecord user = UserRecord::fromJson(userInfo);
    const QString email = user.emailText();

    QList<SettingsSection> out;
    // An email without '@' is shown as blank rather than masked. The password tile shows eight
    // asterisks while hidden, whether or not a password exists; once revealed, a missing password
    // shows as empty. The last tile keeps the key "loginlogout" in both states and changes only
    // its icon and texts.
    out << section(
        text("profile"),
        {tile(QStringLiteral("usertype"), QStringLiteral("🛡️"), text("usertype"), Account::text(type)),
         tile(QStringLiteral("email"), QStringLiteral("✉️"), text("email"),
              email.contains(QLatin1Char('@')) ? emailMask(email) : QString()),
         tile(QStringLiteral("vpnpassword"), QStringLiteral("🔑"),
              user.vpnPassword ? QStringLiteral("VPN ") + text("password") : QStringLiteral("VPN"),
              showVpnPassword ? user.vpnPassword.value_or(QString()) : QStringLiteral("********"),
              Action::TogglePassword),
         tile(QStringLiteral("lastlogin"), QStringLiteral("🕘"), text("lastlogin"), localdtstr(user.lastLogin)),
         tile(QStringLiteral("loginlogout"), notLogin ? QStringLiteral("🔓") : QStringLiteral("🚪"),
              notLogin ? text("moretraff_title") : text("logout"), notLogin ? text("sign_in") : text("logout"),
              Action::LoginLogout)});

    out << section(
        text("share_app") + QStringLiteral(" & ") + text("feedback"),
        {tile(QStringLiteral("invite"), QStringLiteral("📤"), text("invite_friend"), text("share_app"), Action::Share),
         tile(QStringLiteral("rate"), QStringLiteral("⭐"), text("ratereview"), rateStoreName(platform), Action::Rate),
         tile(QStringLiteral("feedback"), QStringLiteral("💬"), text("feedback"), text("feature"), Action::Feedback),
         tile(QStringLiteral("version"), QStringLiteral("📱"), text("version"),
              stringOf(deviceInfo.value(QStringLiteral("version"))), Action::Store)});

    // An expired VIP still sees past purchases; the referral section is left for signed-out and
    // free accounts.
    if (type == Account::Type::VIP || type == Account::Type::ExpiredVIP || type == Account::Type::InfinityVIP) {
        QList<SettingsTile> tiles;
        // Takes purchases from the front of the list in the order the record holds them: five
        // purchases give purchased0 to purchased2, and none leaves the header with no tiles.
        for (int i = 0; i < user.purchases.size() && i < kPurchasedShown; ++i) {
            const Purchase &entry = user.purchases.at(i);
            tiles << tile(QStringLiteral("purchased%1").arg(i), QStringLiteral("📅"), localdtstr(entry.startTime),
                          localdtstr(entry.stopTime) + QStringLiteral(" End"));
        }
        out << section(text("latest_purchased"), tiles);
    } else {
        // A missing key reads as undefined and an explicit JSON null as null; both count as no
        // referer. An empty string counts as one, so it shows blank instead of the input hint.
        const QJsonValue referer = userInfo.value(QStringLiteral("referer"));
        const bool hasReferer = !(referer.isUndefined() || referer.isNull());
        const QString referValue = hasReferer ? stringOf(referer) : notLogin ? QString() : text("tap_to_input");
        // The two tiles read different fields: "refercode" shows the user's "referer", while
        // "affiliate" shows the user's own "refercode".
        out << section(text("refercode_tip"),
                       {tile(QStringLiteral("refercode"), QStringLiteral("🎟️"), text("refercode"), referValue,
                             Action::ReferCode),
                        tile(QStringLiteral("affiliate"), QStringLiteral("🏷️"), text("affiliate_code"),
                             notLogin ? QString() : stringOf(userInfo.value(QStringLiteral("refercode"))))});
    }

    const bool deletable =
        platform == OsPlatform::Ios || platform == OsPlatform::Macos || platform == OsPlatform::Android;
    if (deletable && !notLogin)
        out << section(text("delete"), {tile(QStringLiteral("delete"), QStringLiteral("🗑️"),
                                             text("delete") + QLatin1Char(' ') + text("account"),
                                             text("delete") + QStringLiteral(" ?"), Action::DeleteAccount)});
    return out;
}

// Gathers the model's current values for settingsSections() and wraps the result for QML. A null
// model gives an empty list.
QVariantList SettingsTiles::sections(DataModel *model, bool showVpnPassword) const
{
    QVariantList out;
    if (!model)
        return out;
    for (const SettingsSection &s : settingsSections(model->accountType(), model->userInfo(), model->deviceInfo(),
                                                     seams::platform(), showVpnPassword))
        out << QVariant::fromValue(s);
    return out;
}

void SettingsTiles::openStorePage(DataModel *model) const
{
    if (model)
        detach(QStringLiteral("store page"), urlLauncher().launch(appStoreUrl(*model)));
}

} // namespace qx
