#pragma once

// Every objectName the UI tests look for, in one place. The names are
// set in app/qml; a renamed item breaks one line here, not every test.
#include <QLatin1String>
#include <QString>

namespace qx::test::ui {

// The window and the fitness skin.
inline constexpr QLatin1String kStartView("startView");
inline constexpr QLatin1String kHomeSkinPageMain("homeSkin_PageMain");
inline constexpr QLatin1String kBottomBar("bottomBar");
inline constexpr QLatin1String kProfileButton("profileButton");
inline constexpr QLatin1String kProfilePage("profilePage");
inline constexpr QLatin1String kProfileBack("profileBack");
inline constexpr QLatin1String kShareButton("shareButton");
inline constexpr QLatin1String kHomeList("homeList");
inline constexpr QLatin1String kPageSetting("pageSetting");

// Home page cards.
inline constexpr QLatin1String kWaterView("waterView");
inline constexpr QLatin1String kWaveView("waveView");
inline constexpr QLatin1String kQuotaUsed("quotaUsed");
inline constexpr QLatin1String kQuotaUnit("quotaUnit");
inline constexpr QLatin1String kQuotaLimit("quotaLimit");
inline constexpr QLatin1String kQuotaDay("quotaDay");
inline constexpr QLatin1String kQuotaReset("quotaReset");
inline constexpr QLatin1String kQuotaBellText("quotaBellText");
inline constexpr QLatin1String kWavePercentValue("wavePercentValue");
inline constexpr QLatin1String kRunningLine1("runningLine1");
inline constexpr QLatin1String kVpnSwitch("vpnSwitch");
inline constexpr QLatin1String kRecentServers("recentServers");
inline constexpr QLatin1String kNoteText("noteText");
inline constexpr QLatin1String kServerNotice("serverNotice");
inline constexpr QLatin1String kServerNoticeText("serverNoticeText");
inline constexpr QLatin1String kServerNoticeAction("serverNoticeAction");

// Sign-in sheet.
inline constexpr QLatin1String kAuthSheet("authSheet");
inline constexpr QLatin1String kAuthTitle("authTitle");
inline constexpr QLatin1String kAuthMode1("authMode1");
inline constexpr QLatin1String kAuthEmail("authEmail");
inline constexpr QLatin1String kAuthPassword("authPassword");
inline constexpr QLatin1String kAuthPin("authPin");
inline constexpr QLatin1String kAuthPinButton("authPinButton");
inline constexpr QLatin1String kAuthAgree("authAgree");
inline constexpr QLatin1String kAuthSubmit("authSubmit");
inline constexpr QLatin1String kAuthStatus("authStatus");
inline constexpr QLatin1String kAuthIdentity("authIdentity");
// The names above the fields, and the PIN's hint.
inline constexpr QLatin1String kAuthEmailLabel("authEmailLabel");
inline constexpr QLatin1String kAuthPinLabel("authPinLabel");
inline constexpr QLatin1String kAuthPinHint("authPinHint");
inline constexpr QLatin1String kAuthPasswordLabel("authPasswordLabel");
// The mode switch's buttons: 0 sign in, 1 sign up, 2 password reset.
inline QString authMode(int mode) { return QStringLiteral("authMode%1").arg(mode); }

// Dialogs and bars.
inline constexpr QLatin1String kAlertDialog("alertDialog");
inline constexpr QLatin1String kAlertMessage("alertMessage");
inline constexpr QLatin1String kAlertOk("alertOk");
inline constexpr QLatin1String kAlertCancel("alertCancel");
inline constexpr QLatin1String kTextInputDialog("textInputDialog");
inline constexpr QLatin1String kTextInputField("textInputField");
inline constexpr QLatin1String kTextInputInvalid("textInputInvalid");
inline constexpr QLatin1String kTextInputOk("textInputOk");
inline constexpr QLatin1String kTextInputCancel("textInputCancel");
inline constexpr QLatin1String kMessageBarText("messageBarText");

// The notice bar's text.
inline constexpr QLatin1String kNoticeText("noticeText");
// The banner of a skin page, as the advertising layer shows it.
inline constexpr QLatin1String kAdBanner("adBanner");

// Account deletion dialog.
inline constexpr QLatin1String kDeleteAccountDialog("deleteAccountDialog");
inline constexpr QLatin1String kDeleteEmail("deleteEmail");
inline constexpr QLatin1String kDeleteEmailMessage("deleteEmailMessage");
inline constexpr QLatin1String kDeletePin("deletePin");
inline constexpr QLatin1String kDeletePinButton("deletePinButton");
inline constexpr QLatin1String kDeleteOk("deleteOk");

// Second skin (KavrinVpn) and its server list page.
inline constexpr QLatin1String kHomeSkinKavrin("homeSkin_KavrinVpn");
inline constexpr QLatin1String kKavrinTraffic("kavrinTraffic");
inline constexpr QLatin1String kKavrinBannerSlot("kavrinBannerSlot");
inline constexpr QLatin1String kKavrinDeleteLink("kavrinDeleteLink");
inline constexpr QLatin1String kKavrinUserLabel("kavrinUserLabel");
inline constexpr QLatin1String kKavrinSignLink("kavrinSignLink");
inline constexpr QLatin1String kKavrinConnect("kavrinConnect");
inline constexpr QLatin1String kKavrinButtonWord("kavrinButtonWord");
inline constexpr QLatin1String kKavrinStatus("kavrinStatus");
inline constexpr QLatin1String kKavrinReferLink("kavrinReferLink");
inline constexpr QLatin1String kKavrinServerRow("kavrinServerRow");
inline constexpr QLatin1String kKavrinShare("kavrinShare");
inline constexpr QLatin1String kServerListPage("serverListPage");
inline constexpr QLatin1String kServerListBack("serverListBack");
inline constexpr QLatin1String kServerListRefresh("serverListRefresh");
inline constexpr QLatin1String kServerListBusy("serverListBusy");
// The cancel button of an alert, such as the offer of more traffic.
inline constexpr QLatin1String kOfferCancel("alertCancel");
// A row of the server list page by its node's address; its text part.
inline QString serverListRow(const QString &address) { return QStringLiteral("serverListRow_") + address; }
inline QString serverItemText(const QString &row) { return row + QStringLiteral("/serverItemText"); }

// The section titles of the home page and their parts: "statusTitle",
// "recentTitle", "accountTitle", "serverListTitle".
inline QString titleText(const char *title) { return QLatin1String(title) + QStringLiteral("/titleText"); }
inline QString titleAction(const char *title) { return QLatin1String(title) + QStringLiteral("/titleAction"); }

// Items named by position or key.
inline QString tab(int index) { return QStringLiteral("tab_%1").arg(index); }
inline QString serverRow(int index) { return QStringLiteral("serverRow_%1").arg(index); }
inline QString serverRowTap(int index) { return serverRow(index) + QStringLiteral("/serverRowTap"); }
// Settings tiles by key ("refercode", "purchased0", ...): the tile, its title and its value.
inline QString tile(const char *key) { return QStringLiteral("tile_") + QLatin1String(key); }
inline QString tileTitle(const char *key) { return QStringLiteral("tileTitle_") + QLatin1String(key); }
inline QString tileValue(const char *key) { return QStringLiteral("tileValue_") + QLatin1String(key); }

// Third skin (ZephyxVpnExample): the page, its drawer and the server picker.
inline constexpr QLatin1String kHomeSkinExample("homeSkin_ZephyxVpnExample");
inline constexpr QLatin1String kExampleTitle("exampleTitle");
inline constexpr QLatin1String kExampleMenu("exampleMenu");
inline constexpr QLatin1String kExampleShare("exampleShare");
inline constexpr QLatin1String kExampleHeadline("exampleHeadline");
inline constexpr QLatin1String kExampleConnectButton("exampleConnectButton");
inline constexpr QLatin1String kExampleWaveSpinner("exampleWaveSpinner");
inline constexpr QLatin1String kExampleServerRow("exampleServerRow");
inline constexpr QLatin1String kExampleServerText("exampleServerText");
inline constexpr QLatin1String kExampleTrafficLine("exampleTrafficLine");
inline constexpr QLatin1String kExampleAccountLine("exampleAccountLine");
inline constexpr QLatin1String kExampleDrawer("exampleDrawer");
inline constexpr QLatin1String kExampleDrawerName("exampleDrawerName");
inline constexpr QLatin1String kExampleDrawerMail("exampleDrawerMail");
inline constexpr QLatin1String kExampleDrawerRefer("exampleDrawerRefer");
inline constexpr QLatin1String kExampleDrawerRate("exampleDrawerRate");
inline constexpr QLatin1String kExampleDrawerSign("exampleDrawerSign");
inline constexpr QLatin1String kExampleDrawerDelete("exampleDrawerDelete");
inline constexpr QLatin1String kExamplePicker("examplePicker");
inline constexpr QLatin1String kExamplePickerList("examplePickerList");
inline QString examplePickerRow(int index) { return QStringLiteral("examplePickerRow_%1").arg(index); }

} // namespace qx::test::ui
