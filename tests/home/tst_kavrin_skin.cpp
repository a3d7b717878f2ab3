// The KavrinVpn skin's rules: the account line per account type and
// platform, the banner slot, the status line with its refer-code prompt and
// the mainland rule, the button's word and states, the selected server's
// text, and the server list's close.
#include "await_task.h"
#include "model_fixture.h"

#include "l10n/localizations.h"
#include "ui/kavrin_controller.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace qx;
using test::ModelFixture;
using zephyx::ZephyxVpnState;

namespace {
// VIP depends on the stop time still lying ahead. This record also carries a referer, unlike the
// free and expired ones below, which is why they are offered the refer-code prompt.
constexpr auto kVipUntil2030 = R"({"email":"vip@example.com","referer":"1234567",
                                   "purchased":[{"starttime":"2024-01-01T00:00:00","stoptime":"2030-01-01T00:00:00"}]})";

// "NotLogin", "FreeUser", "FreeUser, no e-mail", "VIP" or "Expired VIP".
void becomeAccount(ModelFixture &f, const QString &kind)
{
    // The fixture starts signed out, so there is nothing to set.
    if (kind == QLatin1String("NotLogin"))
        return;
    // The tokens make the account signed in; the record set below decides its type. A kind that
    // matches none of the names ends up with tokens and no record, so a row must spell its kind
    // exactly.
    f.model->setUserJWT({{"access_token", "a"}, {"refresh_token", "r"}});
    // The record without an e-mail still holds an empty connect_limit object, so it is a record
    // that lacks one field and not an empty one.
    if (kind == QLatin1String("FreeUser"))
        f.model->setUserInfo({{"email", "walker@quarnix.example"}});
    else if (kind == QLatin1String("FreeUser, no e-mail"))
        f.model->setUserInfo({{"connect_limit", QJsonObject{}}});
    else if (kind == QLatin1String("VIP"))
        f.model->setUserInfo(ModelFixture::json(kVipUntil2030));
    else if (kind == QLatin1String("Expired VIP"))
        f.model->setUserInfo(ModelFixture::json(R"({"email":"old@example.com",
            "purchased":[{"starttime":"2023-01-01T00:00:00","stoptime":"2023-06-01T00:00:00"}]})"));
}

// The country is a parameter so that a test can pass an empty object for a node without one.
QJsonObject node(const char *address, const QJsonObject &country)
{
    return QJsonObject{{QStringLiteral("nasname"), QLatin1String(address)},
                       {QStringLiteral("group"), QStringLiteral("freegroup")},
                       {QStringLiteral("city"), QStringLiteral("Tokyo")},
                       {QStringLiteral("country"), country}};
}
const QJsonObject kJapan{{QStringLiteral("code"), QStringLiteral("JP")},
                         {QStringLiteral("name"), QStringLiteral("Japan")}};
} // namespace

// The tests put account, tunnel state and platform answers into the fixture, build the skin on its
// model and read the skin's properties. Some change the model after the skin exists, so those
// properties have to follow the model instead of keeping what they saw at construction.
class TestKavrinSkin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(l10n::install(QStringLiteral("en"))); }

    void accountLine_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("deleteLink");
        QTest::addColumn<QString>("userLabel");
        QTest::addColumn<QString>("signLink");
        QTest::addColumn<bool>("bannerSlot");
        // The expected texts are spelled out in English, so the rows hold only with the language
        // installed above.
        const QString del = QStringLiteral("[ Delete? ]");
        const QString in = QStringLiteral("[ SIGN IN ]");
        const QString out = QStringLiteral("[ Logout ]");
        // Signed out there is no account to delete, so the link is empty even on Android. The
        // banner slot does not need an account.
        QTest::newRow("signed out, Android") << "NotLogin" << OsPlatform::Android << ""
                                             << "Want More Traffic ?" << in << true;
        QTest::newRow("signed out, Linux") << "NotLogin" << OsPlatform::Linux << ""
                                           << "Want More Traffic ?" << in << false;
        QTest::newRow("free, Android") << "FreeUser" << OsPlatform::Android << del << "wa**@qu**.**" << out << true;
        QTest::newRow("free, iOS") << "FreeUser" << OsPlatform::Ios << del << "wa**@qu**.**" << out << true;
        // macOS has the delete link in common with the phones but not the banner; Linux and
        // Windows have neither.
        QTest::newRow("free, macOS") << "FreeUser" << OsPlatform::Macos << del << "wa**@qu**.**" << out << false;
        QTest::newRow("free, Linux") << "FreeUser" << OsPlatform::Linux << ""
                                     << "wa**@qu**.**" << out << false;
        QTest::newRow("free, Windows") << "FreeUser" << OsPlatform::Windows << ""
                                       << "wa**@qu**.**" << out << false;
        // Without an e-mail the label shows a masked placeholder address instead of staying empty,
        // and the account still counts as signed in.
        QTest::newRow("record without e-mail") << "FreeUser, no e-mail" << OsPlatform::Linux << ""
                                               << "us**@ex**.**" << out << false;
        // Only the account type differs from the free Android row, so it is VIP that removes the
        // banner.
        QTest::newRow("VIP, Android: no banner")
            << "VIP" << OsPlatform::Android << del << "vi**@ex**.**" << out << false;
        // Once the purchase has run out the account is treated as free again and the banner
        // returns.
        QTest::newRow("expired VIP, iOS") << "Expired VIP" << OsPlatform::Ios << del << "ol**@ex**.**" << out << true;
    }
    void accountLine()
    {
        QFETCH(QString, account);
        QFETCH(OsPlatform, platform);
        ModelFixture f;
        // Set after the fixture is built and before the account and the skin, so both are set up
        // under the platform of the row.
        seams::setPlatform(platform);
        becomeAccount(f, account);
        KavrinController skin(f.model.get(), nullptr);
        QTEST(skin.deleteLink(), "deleteLink");
        QTEST(skin.userLabel(), "userLabel");
        QTEST(skin.signLink(), "signLink");
        QTEST(skin.bannerSlot(), "bannerSlot");
    }

    void trafficTurnsRed()
    {
        ModelFixture f;
        becomeAccount(f, QStringLiteral("FreeUser"));
        // 512 MB used of a 1 GB limit: half the quota, so the text keeps its normal colour.
        f.model->setUserInfo(ModelFixture::trafficRecord(512LL << 20, 1LL << 30));
        KavrinController skin(f.model.get(), nullptr);
        QCOMPARE(skin.trafficText(), f.model->monStr() + QLatin1Char('\n') + f.model->dayStr());
        QVERIFY(!skin.noQuota());
        // 2 GB used of 1 GB. The skin is the same object as before, so noQuota has to be worked
        // out from the new record.
        f.model->setUserInfo(ModelFixture::trafficRecord(2LL << 30, 1LL << 30));
        QVERIFY(skin.noQuota());
    }

    // The rows fix an order of precedence: a tunnel under way comes first, then the refer-code
    // prompt, the mainland rule, the platform's hint and last the default text. A row that sets
    // several conditions at once shows which of them wins.
    void statusLine_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<ZephyxVpnState>("state");
        QTest::addColumn<QString>("countryCode");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("link");
        const QString linuxHint = QStringLiteral("Make sure network-manager strongswan is INSTALLED.");
        const QString ban = QStringLiteral("We Ban China Mainland IP Unless VIP");
        const QString prompt = QStringLiteral("Want More Traffic ? tap to input");
        // The spaces around the brackets are part of the link text and are compared too.
        const QString link = QStringLiteral(" [ Refer Code ] ");
        const auto off = ZephyxVpnState::disconnected;
        // This free account has no referer and the platform has a hint, yet the tunnel state
        // replaces both and removes the link.
        QTest::newRow("connecting: the state, bold")
            << "FreeUser" << ZephyxVpnState::connecting << "JP" << true << linuxHint << "connecting" << true << "";
        // A signed-out user has no referer either, but the prompt is kept for signed-in accounts.
        QTest::newRow("signed out, no hint") << "NotLogin" << off << "JP" << true << ""
                                             << "Tap button to connect" << false << "";
        QTest::newRow("signed out, Linux")
            << "NotLogin" << off << "JP" << true << linuxHint << linuxHint << false << "";
        QTest::newRow("free without referer: the prompt")
            << "FreeUser" << off << "JP" << true << linuxHint << prompt << false << link;
        QTest::newRow("the prompt beats the mainland rule")
            << "FreeUser" << off << "CN" << false << linuxHint << prompt << false << link;
        // An expired purchase does not spare the user the prompt; the account counts as free.
        QTest::newRow("expired VIP without referer")
            << "Expired VIP" << off << "JP" << true << "" << prompt << false << link;
        // The mainland rule wins over the hint as long as no server is selected.
        QTest::newRow("mainland, nothing selected")
            << "NotLogin" << off << "CN" << false << linuxHint << ban << false << "";
        QTest::newRow("mainland, a server selected")
            << "NotLogin" << off << "CN" << true << linuxHint << linuxHint << false << "";
        // The same address with nothing selected brings no ban for a VIP. The account has a
        // referer and the platform gives no hint, so the default text is left.
        QTest::newRow("mainland VIP") << "VIP" << off << "CN" << false << ""
                                      << "Tap button to connect" << false << "";
        QTest::newRow("error counts as off") << "NotLogin" << ZephyxVpnState::error << "JP" << true << ""
                                             << "Tap button to connect" << false << "";
    }
    void statusLine()
    {
        QFETCH(QString, account);
        QFETCH(ZephyxVpnState, state);
        QFETCH(QString, countryCode);
        QFETCH(bool, selected);
        QFETCH(QString, hint);
        ModelFixture f;
        // The answer is stored in the fake platform before the skin is built, so it is there at
        // the first read.
        f.vpn.setupHintAnswer = hint;
        becomeAccount(f, account);
        f.model->setZephyxVpnState(state);
        f.model->setIPInfo({{"ip", "198.51.100.7"}, {"countrycode", countryCode}});
        if (selected)
            f.model->setSelectedItem(node("203.0.113.7", kJapan));
        KavrinController skin(f.model.get(), nullptr);
        QTEST(skin.statusText(), "text");
        QTEST(skin.statusBold(), "bold");
        QTEST(skin.referLink(), "link");
    }

    void button_data()
    {
        QTest::addColumn<ZephyxVpnState>("state");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<bool>("glowing");
        QTest::newRow("disconnected") << ZephyxVpnState::disconnected << "Disconnected" << false << false << false;
        QTest::newRow("connecting") << ZephyxVpnState::connecting << "Connecting" << false << true << true;
        QTest::newRow("connected") << ZephyxVpnState::connected << "Connected" << true << false << true;
        // Disconnecting counts as neither connected nor connecting, but the button still glows.
        QTest::newRow("disconnecting") << ZephyxVpnState::disconnecting << "Disconnecting" << false << false << true;
        // An error shares its word with the disconnected state and differs only in the glow, which
        // is off for disconnected alone.
        QTest::newRow("error: grey, Disconnected") << ZephyxVpnState::error << "Disconnected" << false << false << true;
    }
    void button()
    {
        QFETCH(ZephyxVpnState, state);
        ModelFixture f;
        f.model->setZephyxVpnState(state);
        KavrinController skin(f.model.get(), nullptr);
        QTEST(skin.buttonWord(), "word");
        QTEST(skin.connected(), "connected");
        QTEST(skin.connecting(), "connecting");
        QTEST(skin.glowing(), "glowing");
    }

    void serverText_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QJsonObject>("country");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flag");
        const QString sep = QString(QChar(u'\u1BE4'));
        // The text depends on the node list and the flag on the selected node. With an empty list
        // the text says the VPN is preparing while the flag is already shown.
        QTest::newRow("empty node list") << false << kJapan << "VPN is preparing ... "
                                         << "qrc:/assets/country-flags/png250px/jp.png";
        // The country name comes first, then the separator and the address with its two middle
        // parts masked.
        QTest::newRow("selected node") << true << kJapan << (" Japan " + sep + "  203.*.*.7")
                                       << "qrc:/assets/country-flags/png250px/jp.png";
        // Without a country the invitation to switch takes the place of the name, and the flag
        // source is empty instead of a path to a missing image.
        QTest::newRow("node without country")
            << true << QJsonObject() << (" Tap to Switch:  " + sep + "  203.*.*.7") << "";
    }
    void serverText()
    {
        QFETCH(bool, listed);
        QFETCH(QJsonObject, country);
        ModelFixture f;
        const QJsonObject n = node("203.0.113.7", country);
        if (listed)
            f.model->setNodeList(QJsonArray{n});
        // The node is selected whether or not it is listed, so the list is the only difference
        // between the first two rows.
        f.model->setSelectedItem(n);
        KavrinController skin(f.model.get(), nullptr);
        QTEST(skin.serverText(), "text");
        QTEST(skin.serverFlag(), "flag");
    }

    // The page closes whatever it hands back; only a listed name selects.
    void closeServerList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a listed node") << "203.0.113.9"
                                       << "203.0.113.9";
        // An address that is not in the list leaves the earlier selection alone instead of
        // clearing it.
        QTest::newRow("a name no longer listed") << "203.0.113.5"
                                                 << "203.0.113.7";
        // An empty name means the page was left without a choice; it closes and the selection
        // stays.
        QTest::newRow("left without a choice") << ""
                                               << "203.0.113.7";
    }
    void closeServerList()
    {
        QFETCH(QString, name);
        ModelFixture f;
        f.model->setNodeList(QJsonArray{node("203.0.113.7", kJapan), node("203.0.113.9", kJapan)});
        // The starting selection differs from the node picked in the first row, so that row passes
        // only if the choice takes effect.
        f.model->setSelectedItem(node("203.0.113.7", kJapan));
        KavrinController skin(f.model.get(), nullptr);
        QSignalSpy open(&skin, &KavrinController::serverListOpenChanged);
        skin.openServerList();
        QVERIFY(skin.serverListOpen());
        skin.closeServerList(name);
        QVERIFY(!skin.serverListOpen());
        // One signal for opening and one for closing, whatever name was handed back.
        QCOMPARE(open.size(), 2);
        // Read from the model and not from the skin, because the choice must reach the shared
        // selection.
        QTEST(f.model->selectedItem().value(QStringLiteral("nasname")).toString(), "selected");
    }

    // The button and status line follow the tunnel without a rebuild.
    void followsTheTunnel()
    {
        ModelFixture f;
        // Built before the tunnel changes, so the new word below can only come from following the
        // model.
        KavrinController skin(f.model.get(), nullptr);
        QSignalSpy changed(&skin, &KavrinController::connectionChanged);
        f.vpn.current = ZephyxVpnState::connecting;
        test::await(f.model->update_zephyxVpnState(ZephyxVpnState::connecting));
        // At least one signal is required, not an exact number, so the model may report a state
        // change in several steps.
        QVERIFY(!changed.isEmpty());
        QCOMPARE(skin.buttonWord(), QStringLiteral("Connecting"));
    }
};

QTEST_GUILESS_MAIN(TestKavrinSkin)
#include "tst_kavrin_skin.moc"
