// The ZephyxVpnExample skin's controller: the texts before and after the
// public address is known, the slots by state, account and platform, the
// icons by application id, the traffic and drawer lines, and the picker's
// rows and picks.
#include "model_fixture.h"

#include "l10n/localizations.h"
#include "model/display_helpers.h"
#include "model/engagement.h"
#include "platform/url_launcher.h"
#include "ui/example_controller.h"

#include <QJsonArray>
#include <QTest>

using namespace qx;
using zephyx::ZephyxVpnState;

namespace {
// Builds a fresh model for each case, puts account, address, nodes and connection state into it
// through its setters, and compares what a controller made over that model returns for the main
// page, the drawer and the picker. Most tests are tables: a data function lists inputs with the
// expected texts, sizes or icons, and the test of the same name runs once per row. The language
// has to be installed first, because the tables themselves look up translated texts. The picker
// tests also change the model under a living controller, to check which picks it then refuses.
enum class Who { NotLogin, Free, Vip };

// Both records count as a known address; they differ in the country code, and CN is what brings up
// the mainland notice in exposureText().
const QJsonObject kKnownAddress{{"ip", "198.51.100.7"}, {"country", "Japan"}, {"city", "Tokyo"}, {"countrycode", "JP"}};
const QJsonObject kMainland{{"ip", "198.51.100.9"}, {"country", "China"}, {"city", "Beijing"}, {"countrycode", "CN"}};
// The icon tables hold just the part between this prefix and ".png": "sync" stands for
// icon-sync.png in the skin's asset folder.
const QString kIcons = QStringLiteral("qrc:/assets/zephyx_vpn_example/icon-");

// An empty group or country leaves the key out instead of storing an empty text, so the tests can
// build nodes that lack it. The city is Tokyo whatever the country.
QJsonObject node(const QString &address, const QString &group, const QString &country = QStringLiteral("Japan"),
                 const QString &code = QStringLiteral("JP"))
{
    QJsonObject n{{"nasname", address}, {"city", "Tokyo"}};
    if (!group.isEmpty())
        n.insert("group", group);
    if (!country.isEmpty())
        n.insert("country", QJsonObject{{"code", code}, {"name", country}});
    return n;
}

// A user record of the kind `who`, allowed the groups `groups`, merged with `extra`.
void signIn(test::ModelFixture &f, Who who, const QStringList &groups = {QStringLiteral("freegroup")},
            const QJsonObject &extra = {})
{
    QJsonObject user = extra;
    // A signed-out user gets no tokens, and `groups` is ignored; the record is just `extra`.
    if (who == Who::NotLogin) {
        f.model->setUserInfo(user);
        return;
    }
    // Inserted after `extra` was copied, so the fixed email, groups and purchase win over members
    // of the same name in `extra`.
    user.insert("email", "someone@example.com");
    QJsonArray allowed;
    for (const QString &g : groups)
        allowed.append(QJsonObject{{"allow_group", g}});
    // The record holds one object per group: freegroup and asia become [{"allow_group":
    // "freegroup"}, {"allow_group": "asia"}].
    user.insert("allow_groups", allowed);
    // A purchase that ends far in the future is the whole difference between a VIP and a free user
    // here; a free user has no "purchased" member at all.
    if (who == Who::Vip)
        user.insert("purchased", QJsonArray{QJsonObject{{"stoptime", "2099-01-01 00:00:00+0000"}}});
    f.model->setUserJWT({{"access_token", "token"}, {"refresh_token", "refresh"}});
    f.model->setUserInfo(user);
}

// The headline ends with a line break even when nothing follows, so the mainland notice can be
// appended to it and starts on its own line.
QString exposure(const QString &country, const QString &city, const QString &address)
{
    return l10n::message("info_ready", {country, city, address}) + QLatin1Char('\n');
}
} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each slot named x_data
// with the slot x.
class TestExampleSkin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first data function, which already needs the English texts for its expected
    // column. If it fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(l10n::install(QStringLiteral("en"))); }

    void exposureText_data()
    {
        QTest::addColumn<QJsonObject>("ip");
        QTest::addColumn<int>("who");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("expected");
        const QString ban = l10n::text("ban_mainland_ip");
        // With no address, the placeholders take the places of country and city, "[Loading" and
        // "...]", and the address itself stays empty.
        QTest::newRow("address not known yet")
            << QJsonObject() << int(Who::Free) << false << exposure("[Loading", "...]", "");
        QTest::newRow("address known") << kKnownAddress << int(Who::Free) << false
                                       << exposure("Japan", "Tokyo", "198.51.100.7");
        // The notice needs three things at once: a mainland address, no selected server and an
        // account that is not VIP. The two rows after this one each change one of the last two and
        // lose it.
        QTest::newRow("mainland, nothing selected")
            << kMainland << int(Who::Free) << false << exposure("China", "Beijing", "198.51.100.9") + ban;
        QTest::newRow("mainland, a server selected")
            << kMainland << int(Who::Free) << true << exposure("China", "Beijing", "198.51.100.9");
        QTest::newRow("mainland, VIP") << kMainland << int(Who::Vip) << false
                                       << exposure("China", "Beijing", "198.51.100.9");
    }
    void exposureText()
    {
        QFETCH(QJsonObject, ip);
        // The account kind travels through the table as an int and is cast back to Who for
        // signIn().
        QFETCH(int, who);
        QFETCH(bool, selected);
        QFETCH(QString, expected);
        test::ModelFixture f;
        signIn(f, Who(who));
        f.model->setIPInfo(ip);
        // The node is selected without being put in the node list: the selection alone takes the
        // notice away.
        if (selected)
            f.model->setSelectedItem(node("203.0.113.7", "freegroup"));
        ExampleController skin(f.model.get(), nullptr);
        QCOMPARE(skin.body().headline, expected);
        QCOMPARE(skin.body().headlineSize, 15);
        // The server row can be tapped as soon as the address is known, with or without a notice
        // in the headline.
        QCOMPARE(skin.body().serverTappable, !ip.isEmpty());
    }

    void connectedAndConnectingTexts()
    {
        test::ModelFixture f;
        signIn(f, Who::Free);
        f.model->setIPInfo(kKnownAddress);
        // One controller serves both states below, so body() has to follow changes made to the
        // model after the controller was built.
        ExampleController skin(f.model.get(), nullptr);

        f.model->setZephyxVpnState(ZephyxVpnState::connecting);
        QCOMPARE(skin.body().headline, l10n::text("vpn_connecting"));
        QCOMPARE(skin.body().headlineSize, 20);

        f.model->setZephyxVpnState(ZephyxVpnState::connected);
        // The start lies 65 seconds before the fixture's clock. The expected text takes the
        // duration from the model's own vpnStatusString(), so this test fixes where the time
        // stands, not how it is written.
        f.model->setLasttimeConnected(f.clock.addSecs(-65));
        // Line breaks of the table's text become ", "; the connection time follows.
        QCOMPARE(skin.body().headline,
                 QStringLiteral("GOOD, Your Internet IP is Anonymous\n\n") + f.model->vpnStatusString());
        QCOMPARE(skin.body().headlineSize, 18);
    }

    // The slots at a height of 1280, where S(x) is 2x: the connected state's
    // first gap is the only one that does not scale.
    void bodySlots_data()
    {
        QTest::addColumn<ZephyxVpnState>("state");
        QTest::addColumn<int>("who");
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<int>("adHeight");
        QTest::addColumn<bool>("adBanner");
        QTest::addColumn<QList<double>>("gaps");
        // In the order ad, text, button, server, line. The connected state's leading 20 is the
        // plain number, where S(20) would give 40; the 60 after it is S(30).
        const QList<double> connected{20, 60, 100, 80, 40};
        const QList<double> connecting{70, 70, 100, 60, 80};
        const QList<double> other{70, 80, 100, 80, 40};
        const auto C = ZephyxVpnState::connected;
        const auto I = ZephyxVpnState::connecting;
        const auto D = ZephyxVpnState::disconnected;
        const auto free = int(Who::Free);
        const auto vip = int(Who::Vip);
        // clang-format off
        QTest::newRow("connected, free, phone")       << C << free << OsPlatform::Android << 64 << true  << connected;
        // While connected, the slot is 64 high with a banner just for the free account on a phone;
        // a VIP account or a desktop leaves a blank of 10.
        QTest::newRow("connected, VIP, phone")        << C << vip  << OsPlatform::Ios     << 10 << false << connected;
        QTest::newRow("connected, free, desktop")     << C << free << OsPlatform::Linux   << 10 << false << connected;
        // A free account keeps the 64 high slot while connecting, but without a banner in it; for
        // a VIP account the slot shrinks to 0.
        QTest::newRow("connecting, free")             << I << free << OsPlatform::Linux   << 64 << false << connecting;
        QTest::newRow("connecting, VIP")              << I << vip  << OsPlatform::Android << 0  << false << connecting;
        // Once disconnected, the desktop no longer matters: this free account gets the banner on
        // Linux, unlike in the connected row above.
        QTest::newRow("disconnected, free, desktop")  << D << free << OsPlatform::Linux   << 64 << true  << other;
        QTest::newRow("disconnected, VIP, phone")     << D << vip  << OsPlatform::Android << 0  << false << other;
        // Disconnecting shares its gaps with disconnected and error, yet shows no banner, as
        // connecting does.
        QTest::newRow("disconnecting, free")          << ZephyxVpnState::disconnecting << free << OsPlatform::Android << 64 << false << other;
        QTest::newRow("error, free")                  << ZephyxVpnState::error << free << OsPlatform::Windows << 64 << true << other;
        // clang-format on
    }
    void bodySlots()
    {
        QFETCH(ZephyxVpnState, state);
        QFETCH(int, who);
        QFETCH(OsPlatform, platform);
        QFETCH(QList<double>, gaps);
        test::ModelFixture f;
        // Set before the controller is built, because the platform decides the ad slot: the same
        // connected free account gets 64 on Android and 10 on Linux.
        seams::setPlatform(platform);
        signIn(f, Who(who));
        f.model->setZephyxVpnState(state);
        ExampleController skin(f.model.get(), nullptr);
        // The gaps depend on this height, so it must be given before body() is read; another
        // height would need other numbers in the table.
        skin.setScreenHeight(1280);
        const ExampleBody b = skin.body();
        // QTEST fetches the named column itself, so there is no QFETCH for it, and the value's
        // type must be the one the column was added with.
        QTEST(b.adHeight, "adHeight");
        QTEST(b.adBanner, "adBanner");
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QList<double>{b.gapAfterAd, b.gapAfterText, b.gapAfterButton, b.gapAfterServer, b.gapAfterLine}),
                 gaps);
        // Both flags are false for disconnecting and error, so those states look like disconnected
        // to a reader of the two flags.
        QCOMPARE(b.connected, state == ZephyxVpnState::connected);
        QCOMPARE(b.connecting, state == ZephyxVpnState::connecting);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("applicationId");
        QTest::addColumn<ZephyxVpnState>("state");
        QTest::addColumn<bool>("addressKnown");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("server");
        // The button and the server icon follow different inputs: the button looks at the
        // connection state first, the server icon at whether the address is known.
        const auto C = ZephyxVpnState::connected;
        const auto D = ZephyxVpnState::disconnected;
        const QString driskel = QStringLiteral("com.zentari.driskelvpn");
        const QString pellacor = QStringLiteral("com.zentari.pellacorvpn");
        // An id that is neither of the two above, to reach the airplane icons.
        const QString other = QStringLiteral("com.zentari.vpnsorvane");
        // clang-format off
        QTest::newRow("driskel, connected")            << driskel  << C << true  << "soccer"          << "soccer";
        QTest::newRow("driskel, no address")           << driskel  << D << false << "sync"            << "football";
        QTest::newRow("driskel, address known")        << driskel  << D << true  << "soccer"          << "soccer";
        QTest::newRow("pellacor, connected")           << pellacor << C << true  << "shield-verified" << "shield-verified";
        // Connected without an address sets the two rules apart: the button already shows the
        // verified shield while the server icon still shows it off.
        QTest::newRow("pellacor, connected, no address") << pellacor << C << false << "shield-verified" << "shield-off";
        QTest::newRow("pellacor, no address")          << pellacor << D << false << "sync"            << "shield-off";
        // The opposite split: connecting changes the button alone, and the known address keeps the
        // server icon verified.
        QTest::newRow("pellacor, connecting")          << pellacor << ZephyxVpnState::connecting << true << "shield-cross" << "shield-verified";
        QTest::newRow("other, connected")              << other    << C << true  << "airplane"        << "airplane";
        QTest::newRow("other, no address")             << other    << D << false << "sync"            << "airplane-off";
        // An error with a known address gives the same icons as being connected; "sync" appears
        // just in the rows that are disconnected without an address.
        QTest::newRow("other, error, address known")   << other    << ZephyxVpnState::error << true << "airplane" << "airplane";
        // clang-format on
    }
    void icons()
    {
        QFETCH(QString, applicationId);
        QFETCH(ZephyxVpnState, state);
        QFETCH(bool, addressKnown);
        QFETCH(QString, button);
        QFETCH(QString, server);
        // The icon set depends on the application id, so the fixture takes it at construction.
        // Nobody signs in here, so the icons are checked without an account.
        test::ModelFixture f(applicationId);
        if (addressKnown)
            f.model->setIPInfo(kKnownAddress);
        f.model->setZephyxVpnState(state);
        ExampleController skin(f.model.get(), nullptr);
        QCOMPARE(skin.body().buttonIcon, kIcons + button + ".png");
        QCOMPARE(skin.body().serverIcon, kIcons + server + ".png");
    }

    void serverText_data()
    {
        QTest::addColumn<bool>("withNodes");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("expected");
        // The node is selected in this row too; it is the empty node list that gives the preparing
        // text.
        QTest::newRow("no nodes yet") << false << "Japan" << l10n::text("vpn_preparing") + " ... ";
        QTest::newRow("16 characters, whole") << true << "Papua New Guinea"
                                              << "Papua New Guinea 203.*.*.7";
        QTest::newRow("17 characters, cut") << true << "Papua New Guineas"
                                            << "Papua New Guinea... 203.*.*.7";
        // The empty text makes node() leave the country out. The blank between country and address
        // stays, so the line begins with it.
        QTest::newRow("no country") << true << ""
                                    << " 203.*.*.7";
    }
    void serverText()
    {
        QFETCH(bool, withNodes);
        QFETCH(QString, country);
        test::ModelFixture f;
        const QJsonObject n = node("203.0.113.7", "freegroup", country);
        if (withNodes)
            f.model->setNodeList({n});
        f.model->setSelectedItem(n);
        ExampleController skin(f.model.get(), nullptr);
        QTEST(skin.body().serverText, "expected");
    }

    void trafficAndAccountLines_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<qint64>("month");
        QTest::addColumn<QString>("monthText");
        QTest::addColumn<QString>("dayText");
        QTest::addColumn<bool>("orange");
        constexpr qint64 mb = 1024 * 1024;
        constexpr qint64 gb = 1024 * mb;
        // The sizes are binary: 2 * gb is 2 * 1024 * 1024 * 1024 bytes and reads 2.0GB.
        QTest::newRow("free, within limits") << int(Who::Free) << 2 * gb << "2.0GB / 10.0GB Monthly, "
                                             << "12.0MB / 100.0MB Daily" << false;
        // 11 GB used of 10 turns the line orange, although the day's 12 MB of 100 is still within
        // its limit.
        QTest::newRow("free, month used up") << int(Who::Free) << 11 * gb << "11.0GB / 10.0GB Monthly, "
                                             << "12.0MB / 100.0MB Daily" << true;
        // For a VIP account the daily limit of 100 MB is in the record all the same, but the line
        // shows just the amount used.
        QTest::newRow("VIP keeps Thisday") << int(Who::Vip) << 2 * gb << "2.0GB / 10.0GB Monthly, "
                                           << "12.0MB Thisday" << false;
    }
    void trafficAndAccountLines()
    {
        QFETCH(int, who);
        QFETCH(qint64, month);
        constexpr qint64 mb = 1024 * 1024;
        test::ModelFixture f;
        // The record takes used and limit for the month, then used and limit for the day: here the
        // row's amount of 10 GB, and 12 MB of 100 MB.
        signIn(f, Who(who), {"freegroup", "asia"},
               test::ModelFixture::trafficRecord(month, 10 * 1024 * mb, 12 * mb, 100 * mb));
        ExampleController skin(f.model.get(), nullptr);
        const ExampleBody b = skin.body();
        QTEST(b.trafficMonth, "monthText");
        QTEST(b.trafficDay, "dayText");
        QTEST(b.trafficOrange, "orange");
        // The account line lists the allowed groups in the order they were granted, joined by a
        // comma and a blank.
        const QString type = Who(who) == Who::Vip ? QStringLiteral("VIP") : QStringLiteral("FreeUser");
        QCOMPARE(b.accountLine,
                 l10n::message("user_type", {type}) + ", " + l10n::text("allow_server_type") + ": freegroup, asia");
    }

    void title_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("expected");
        // The leading word "Zub" is dropped together with the blank after it. "Zubera VPN" below
        // starts with the same letters but has no blank there, so it stays whole.
        QTest::newRow("with the word") << "Zub Pellacor VPN"
                                       << "Pellacor VPN";
        QTest::newRow("without it") << "Pellacor VPN"
                                    << "Pellacor VPN";
        QTest::newRow("only as a whole word with its blank") << "Zubera VPN"
                                                             << "Zubera VPN";
    }
    void title()
    {
        QFETCH(QString, displayName);
        test::ModelFixture f;
        // The title comes from the global package information, not from the model, so the name is
        // set here before the controller is built.
        globals().packageInfo.appName = displayName;
        ExampleController skin(f.model.get(), nullptr);
        QTEST(skin.title(), "expected");
    }

    void drawerLines_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("mailLine");
        QTest::addColumn<QString>("referLine");
        QTest::addColumn<bool>("signedOut");
        const QString refer = l10n::text("refercode") + ' ';
        // Masked by the same function the application offers, so the test does not depend on how
        // the mask looks.
        const QString mail = emailMask(QStringLiteral("someone@example.com"));
        // Signed out, the mail line turns into an invitation to sign in, and the refer line ends
        // after its label and blank, with no hint to enter a code.
        QTest::newRow("signed out") << int(Who::NotLogin) << QJsonObject() << "Pellacor v2.1.0 | NotLogin"
                                    << l10n::text("moretraff_title") + ' ' + l10n::text("sign_in") << refer << true;
        QTest::newRow("free, no code yet") << int(Who::Free) << QJsonObject() << "Pellacor v2.1.0 | FreeUser" << mail
                                           << refer + l10n::text("tap_to_input") << false;
        // A code that is null in the record must read like one that is missing, as in the row
        // above, and not as an empty code.
        QTest::newRow("free, code null") << int(Who::Free) << QJsonObject{{"referer", QJsonValue::Null}}
                                         << "Pellacor v2.1.0 | FreeUser" << mail << refer + l10n::text("tap_to_input")
                                         << false;
        QTest::newRow("VIP with a code") << int(Who::Vip) << QJsonObject{{"referer", "R42"}} << "Pellacor v2.1.0 | VIP"
                                         << mail << refer + "R42" << false;
    }
    void drawerLines()
    {
        QFETCH(int, who);
        QFETCH(QJsonObject, extra);
        QFETCH(bool, signedOut);
        test::ModelFixture f;
        signIn(f, Who(who), {"freegroup"}, extra);
        // The drawer takes its name and version from the device information, and the word "Zub" is
        // dropped here as it is in the title.
        f.model->setDeviceInfo({{"app", "Zub Pellacor"}, {"version", "2.1.0"}});
        ExampleController skin(f.model.get(), nullptr);
        const ExampleDrawerTexts d = skin.drawer();
        QTEST(d.nameLine, "nameLine");
        QTEST(d.mailLine, "mailLine");
        QTEST(d.referLine, "referLine");
        QCOMPARE(d.signedOut, signedOut);
        QCOMPARE(d.signLine, signedOut ? l10n::text("sign_in") : l10n::text("logout"));
    }

    void rateOpensTheStorePage()
    {
        test::ModelFixture f(QStringLiteral("com.zentari.pellacorvpn"));
        seams::setPlatform(OsPlatform::Linux);
        RecordingUrlLauncher launcher;
        setUrlLauncher(&launcher);
        ExampleController skin(f.model.get(), nullptr);
        skin.rate();
        // The launcher lives on this stack. It is taken out before the comparison, because a
        // failing QCOMPARE returns at once and would leave the global pointer to a destroyed
        // object.
        setUrlLauncher(nullptr);
        // Comparing the whole list also proves that the page was opened exactly once.
        QCOMPARE(launcher.opened(), QList<QString>{appStoreUrl(*f.model)});
    }

    // ---- the picker ---------------------------------------------------------

    void serverRowOpensThePickerOnlyWithAnAddress()
    {
        test::ModelFixture f;
        f.model->setNodeList({node("203.0.113.7", "freegroup")});
        ExampleController skin(f.model.get(), nullptr);
        // There is a node to show, but without an address the tap is refused, the picker stays
        // closed and rows() stays empty.
        QVERIFY(!skin.tapServerRow());
        QVERIFY(!skin.pickerOpen());
        QVERIFY(skin.rows().isEmpty());
        f.model->setIPInfo(kKnownAddress);
        QVERIFY(skin.tapServerRow());
        QVERIFY(skin.pickerOpen());
        QCOMPARE(skin.rows().size(), 1);
    }

    void pickerRows_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<bool>("lockShown");
        QTest::newRow("free account sees a lock") << int(Who::Free) << true;
        QTest::newRow("VIP account sees a radio mark") << int(Who::Vip) << false;
    }
    void pickerRows()
    {
        QFETCH(int, who);
        QFETCH(bool, lockShown);
        test::ModelFixture f;
        // Both accounts are allowed freegroup alone, so being VIP does not unlock the asia node;
        // it just changes which mark the row shows.
        signIn(f, Who(who), {"freegroup"});
        const QJsonArray nodes{node("203.0.113.7", "freegroup"), node("198.51.100.20", "asia", "Korea", "KR"),
                               QJsonObject{{"nasname", "192.0.2.5"}}};
        f.model->setNodeList(nodes);
        // The picked row starts at the first one, whatever is selected.
        f.model->setSelectedItem(nodes.at(1).toObject());
        ExampleController skin(f.model.get(), nullptr);
        // Opened directly, since no address is set here and tapServerRow() would refuse.
        skin.openPicker();
        const QList<ExampleServer> rows = skin.rows();
        QCOMPARE(rows.size(), 3);

        // The title is country, blank, group. For freegroup the group part is empty and the blank
        // remains, while the asia node below shows its group.
        QCOMPARE(rows[0].title(), QStringLiteral("Japan "));
        QCOMPARE(rows[0].subtitle(), QStringLiteral("203.*.*.7 | Tokyo"));
        // The flag's file name is the country code in lower case, JP giving jp.png.
        QCOMPARE(rows[0].flag, QStringLiteral("qrc:/assets/country-flags/png250px/jp.png"));
        QVERIFY(!rows[0].locked);
        QVERIFY(rows[0].picked);

        QCOMPARE(rows[1].title(), QStringLiteral("Korea asia"));
        QVERIFY(rows[1].locked);
        // `locked` says whether the node may be used, `showsLock` which mark is drawn: a VIP
        // account sees no lock on this row although it is locked.
        QCOMPARE(rows[1].showsLock, lockShown);
        QVERIFY(!rows[1].picked);

        // A node without country, group or city gives empty texts.
        QCOMPARE(rows[2].title(), QStringLiteral(" "));
        QCOMPARE(rows[2].subtitle(), QStringLiteral("192.*.*.5 | "));
        QCOMPARE(rows[2].countryCode, QString());
        // Without a country code the flag is an empty text, not a path with an empty file name.
        QCOMPARE(rows[2].flag, QString());
        // A node without a group matches none of the allowed groups and counts as locked.
        QVERIFY(rows[2].locked);
    }

    void picks()
    {
        test::ModelFixture f;
        signIn(f, Who::Free, {"freegroup"});
        f.model->setIPInfo(kKnownAddress);
        const QJsonObject usable = node("203.0.113.7", "freegroup");
        const QJsonObject locked = node("198.51.100.20", "asia", "Korea", "KR");
        // The same address again, allowed this time: the first node counts.
        QJsonObject lockedTwin = node("198.51.100.20", "freegroup", "Korea", "KR");
        // The rows are 0 usable, 1 locked and 2 its twin with the same address.
        f.model->setNodeList({usable, locked, lockedTwin});
        f.model->setSelectedItem(usable);
        ExampleController skin(f.model.get(), nullptr);
        QVERIFY(skin.tapServerRow());

        // A refused pick must change nothing: the picker stays open, and both the picked row and
        // the model's selected node stay as they were.
        QVERIFY(!skin.pick(1));
        QVERIFY(!skin.pick(2));
        QVERIFY(skin.pickerOpen());
        QCOMPARE(skin.pickedRow(), 0);
        QCOMPARE(f.model->selectedItem(), usable);

        // A row whose node has left the list since the picker opened.
        const QJsonObject newcomer = node("192.0.2.9", "freegroup", "Chile", "CL");
        f.model->setNodeList({usable, locked, newcomer});
        // Tapped with the picker still open, so that it takes in the list with the newcomer as row
        // 2 before the model loses that node.
        QVERIFY(skin.tapServerRow());
        f.model->setNodeList({usable, locked});
        // The pick is checked against the model's present list, so a row that was there on opening
        // is refused once its node is gone.
        QVERIFY(!skin.pick(2));
        QVERIFY(skin.pickerOpen());
        QCOMPARE(f.model->selectedItem(), usable);

        // With the order turned round, the usable node is row 1. Picking it moves pickedRow() from
        // 0 to 1 although the selected node is the same one as before.
        f.model->setNodeList({locked, usable});
        QVERIFY(skin.tapServerRow());
        QVERIFY(skin.pick(1));
        QVERIFY(!skin.pickerOpen());
        QCOMPARE(skin.pickedRow(), 1);
        QCOMPARE(f.model->selectedItem(), usable);
        // The picked row is kept for the next opening, as an index.
        skin.openPicker();
        // A controller starts at row 0, as pickerRows() shows, but after a successful pick
        // reopening does not go back there.
        QVERIFY(!skin.rows()[0].picked);
        QVERIFY(skin.rows()[1].picked);
    }
};

// Runs with a QCoreApplication and needs no display, as the controller is tested through the
// values it returns and no window is made.
QTEST_GUILESS_MAIN(TestExampleSkin)
#include "tst_example_skin.moc"
