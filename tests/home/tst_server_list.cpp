// The server list page: its rows for awkward node records, how the node list
// splits into free and VIP rows, the icons of selected, usable and locked
// rows, the headings' notes, the note line, and the choice of a node by name.
#include "model_fixture.h"

#include "l10n/localizations.h"
#include "ui/server_list_controller.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace qx;
using test::ModelFixture;

namespace {
// A signed-in user who may use the groups `groups`.
QJsonObject userAllowed(const QStringList &groups)
{
    // Each group becomes its own object, so {"freegroup", "gold"} gives
    // [{"allow_group":"freegroup"},{"allow_group":"gold"}]. An empty list leaves an empty array
    // rather than a missing key.
    QJsonArray allow;
    for (const QString &g : groups)
        allow.append(QJsonObject{{QStringLiteral("allow_group"), g}});
    return QJsonObject{{QStringLiteral("email"), QStringLiteral("user@example.com")},
                       {QStringLiteral("allow_groups"), allow}};
}

// Only address and group vary; the place is fixed to Tokyo, so a test that must tell two records
// apart by city overwrites that key. No pingms is set.
QJsonObject node(const QString &address, const QString &group)
{
    return QJsonObject{{QStringLiteral("nasname"), address},
                       {QStringLiteral("group"), group},
                       {QStringLiteral("city"), QStringLiteral("Tokyo")},
                       {QStringLiteral("country"), QJsonObject{{QStringLiteral("code"), QStringLiteral("JP")},
                                                               {QStringLiteral("name"), QStringLiteral("Japan")}}}};
}

// Puts the account in place through the model's own setters. The groups given here are what later
// makes a row usable or locked.
void signIn(ModelFixture &f, const QStringList &groups)
{
    f.model->setUserJWT({{"access_token", "a"}, {"refresh_token", "r"}});
    f.model->setUserInfo(userAllowed(groups));
}

// Reduces rows to their addresses in the order given, so that one QCOMPARE against a list checks
// both which rows are present and how they are ordered.
QStringList addresses(const QList<ServerRow> &rows)
{
    QStringList out;
    for (const ServerRow &r : rows)
        out << r.address;
    return out;
}
} // namespace

// Each test builds its own model from ModelFixture, fills it, and only then creates the page on
// top of it, so no selection or node list carries over between data rows.
class TestServerList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The notes are compared with English wording, so the English table has to be in force before
    // the first test.
    void initTestCase() { QVERIFY(l10n::install(QStringLiteral("en"))); }

    void badge_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("badge");
        QTest::newRow("free") << "freegroup"
                              << "🌐";
        QTest::newRow("gold") << "gold"
                              << "🥇";
        // Every known word in the name is replaced where it stands and the rest is kept: silver
        // and copper turn into medals, the underscore between them stays.
        QTest::newRow("several words in one group") << "silver_copper"
                                                    << "🥈_🥉";
        // The replacement works inside a longer name too, leaving "vip_" and "2" around the globe.
        // Such a group still counts as VIP, since freeAndVipRows puts "freegroup2" among the VIP
        // rows.
        QTest::newRow("freegroup inside a longer name") << "vip_freegroup2"
                                                        << "vip_🌐2";
        // The whole name gives way to a single medal. Replacing gold by itself would give "ban_🥇",
        // so the prefix has to take precedence over the word replacement.
        QTest::newRow("a ban_ group is one medal") << "ban_gold"
                                                   << "🏅";
        QTest::newRow("an unknown group keeps its name") << "office"
                                                         << "office";
        QTest::newRow("no group") << ""
                                  << "";
    }
    void badge()
    {
        QFETCH(QString, group);
        QTEST(servers::badge(group), "badge");
    }

    // The row's first line is badge, mask and latency; the second the place.
    void rowText_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("flagSource");
        QTest::newRow("measured") << QByteArray(R"({"nasname":"203.0.113.7","group":"gold","pingms":123,"city":"Tokyo",
                             "country":{"code":"JP","name":"Japan"}})")
                                  << "🥇 203.*.*.7  🌎 123ms\nJapan | Tokyo "
                                  << "assets/country-flags/png250px/jp.png"
                                  << "qrc:/assets/country-flags/png250px/jp.png";
        // A latency of 0 counts as not measured: the globe and the number drop out and one blank
        // remains before the line break. With no country or city the separators of the second line
        // still stand, and the empty code yields the path ".png", for which flagSource is empty.
        QTest::newRow("pingms 0") << QByteArray(R"({"nasname":"203.0.113.7","group":"gold","pingms":0})")
                                  << "🥇 203.*.*.7 \n |  "
                                  << "assets/country-flags/png250px/.png"
                                  << "";
        // Negative values are treated like 0, so no "-1ms" may appear.
        QTest::newRow("pingms -1") << QByteArray(R"({"nasname":"203.0.113.7","group":"gold","pingms":-1})")
                                   << "🥇 203.*.*.7 \n |  "
                                   << "assets/country-flags/png250px/.png"
                                   << "";
        // A number held in a string is not converted; the row reads as if there were no
        // measurement.
        QTest::newRow("pingms as text") << QByteArray(R"({"nasname":"203.0.113.7","group":"gold","pingms":"80"})")
                                        << "🥇 203.*.*.7 \n |  "
                                        << "assets/country-flags/png250px/.png"
                                        << "";
        // A fractional latency is shown unrounded. The country's name appears without its code,
        // while the flag depends on the code alone.
        QTest::newRow("country without a code")
            << QByteArray(R"({"nasname":"203.0.113.7","group":"x","pingms":12.5,"country":{"name":"Japan"}})")
            << "x 203.*.*.7  🌎 12.5ms\nJapan |  "
            << "assets/country-flags/png250px/.png"
            << "";
    }
    void rowText()
    {
        QFETCH(QByteArray, record);
        // The record passes through JSON and Node::fromJson first, so missing keys and wrong types
        // reach the row as they would from a parsed record. The other two arguments are the same
        // for all records.
        const ServerRow row = servers::row(Node::fromJson(ModelFixture::json(record)), true, QString());
        QTEST(row.text, "text");
        QTEST(row.flag, "flag");
        QTEST(row.flagSource, "flagSource");
    }

    // Only "freegroup" itself is free; both lists keep the node list's order.
    void freeAndVipRows()
    {
        ModelFixture f;
        signIn(f, {"freegroup", "gold"});
        // Free and VIP nodes alternate so that a changed order would show. The account may use
        // neither freegroup2 nor ban_silver, yet both are expected among the VIP rows: permission
        // does not filter the list.
        f.model->setNodeList(QJsonArray{node("10.0.0.1", "gold"), node("10.0.0.2", "freegroup"),
                                        node("10.0.0.3", "freegroup2"), node("10.0.0.4", "freegroup"),
                                        node("10.0.0.5", "ban_silver")});
        ServerListController page(f.model.get());
        QCOMPARE(addresses(page.freeRowList()), (QStringList{"10.0.0.2", "10.0.0.4"}));
        QCOMPARE(addresses(page.vipRowList()), (QStringList{"10.0.0.1", "10.0.0.3", "10.0.0.5"}));
        QCOMPARE(page.freeNote(), QStringLiteral("   With Ads, Daily-Limit"));
        // freeRows() holds the same rows wrapped as variants; unwrapping the second one must give
        // back an equal ServerRow.
        QCOMPARE(page.freeRows().size(), 2);
        QCOMPARE(page.freeRows().at(1).value<ServerRow>(), page.freeRowList().at(1));
    }

    void emptyList()
    {
        // Neither an account nor a node list is set, so the page must cope with both being absent.
        ModelFixture f;
        ServerListController page(f.model.get());
        QVERIFY(page.freeRowList().isEmpty());
        QVERIFY(page.vipRowList().isEmpty());
        QCOMPARE(page.freeNote(), l10n::text("ban_mainland_ip"));
        QCOMPARE(page.vipNote(), QStringLiteral("   No-Ads & No-Daily-Limit"));
        // Only the start is compared, because the application's name and version follow the
        // bracket. With no groups, the blank before the empty list and the one after it meet,
        // hence two blanks before "[".
        QVERIFY2(page.note().startsWith(QStringLiteral("Your Are NotLogin User Now, Allow Server Type:  [")),
                 qPrintable(page.note()));
    }

    // Selected beats usable; a node the account may not use is locked and dimmed.
    void rowIcons_data()
    {
        // isSelected steers the setup; the three columns after it are expected results. The
        // account in rowIcons() may use gold only, so gold rows are usable and silver rows locked.
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("isSelected");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("locked");
        QTest::newRow("usable") << "gold" << false << false << true << false;
        QTest::newRow("usable and selected") << "gold" << true << true << true << false;
        QTest::newRow("locked") << "silver" << false << false << false << true;
        // Losing access does not clear the selection: the row is selected and locked at once, so
        // code that draws it must not take the two as exclusive.
        QTest::newRow("locked but still the selection") << "silver" << true << true << false << true;
    }
    void rowIcons()
    {
        QFETCH(QString, group);
        QFETCH(bool, isSelected);
        ModelFixture f;
        signIn(f, {"gold"});
        const QJsonObject n = node("10.0.0.9", group);
        // Both nodes share group, city and country and differ only in address. Matching the
        // selection on anything but the address would mark row 0 as well, which the last check
        // rules out.
        f.model->setNodeList(QJsonArray{node("10.0.0.1", group), n});
        if (isSelected)
            f.model->setSelectedItem(n);
        ServerListController page(f.model.get());
        const QList<ServerRow> rows = page.vipRowList();
        QCOMPARE(rows.size(), 2);
        QTEST(rows.at(1).selected, "selected");
        QTEST(rows.at(1).usable, "usable");
        QTEST(rows.at(1).locked(), "locked");
        QVERIFY(!rows.at(0).selected);
    }

    void noteLine()
    {
        ModelFixture f;
        signIn(f, {"freegroup", "gold"});
        // The name and version are taken from the globals, so the expected text follows them when
        // they change.
        const PackageInfo &p = globals().packageInfo;
        ServerListController page(f.model.get());
        // The groups are joined with a comma and a blank in the account's order. The user type
        // reads FreeUser for this record even though gold is among its groups.
        QCOMPARE(page.note(), QStringLiteral("Your Are FreeUser User Now, Allow Server Type: freegroup, gold [")
                                  + p.appName + QStringLiteral(" v") + p.version + QLatin1Char(']'));
    }

    // The first node of that name becomes the selection; an unknown or empty
    // name leaves it as it was.
    void chooseByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("city");
        QTest::newRow("listed twice: the first") << "10.0.0.2" << true << "Tokyo";
        QTest::newRow("no longer listed") << "10.0.0.8" << false << "Osaka";
        QTest::newRow("closed without a choice") << "" << false << "Osaka";
    }
    void chooseByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, chosen);
        ModelFixture f;
        // This node has the same address as the Tokyo one but lies in Nagoya, so the city reveals
        // the outcome: Tokyo means the first match, Nagoya the second, Osaka that the selection
        // did not move.
        QJsonObject second = node("10.0.0.2", "gold");
        second.insert(QStringLiteral("city"), QStringLiteral("Nagoya"));
        QJsonObject before = node("10.0.0.1", "gold");
        before.insert(QStringLiteral("city"), QStringLiteral("Osaka"));
        f.model->setNodeList(QJsonArray{before, node("10.0.0.2", "gold"), second});
        f.model->setSelectedItem(before);
        ServerListController page(f.model.get());
        // The spy is created after the first selection, so only signals caused by choose() are
        // counted.
        QSignalSpy changed(&page, &ServerListController::changed);
        // choose() acts on the model, not on the page. One changed signal from the page therefore
        // shows that it follows the model, and none may come when the name was not found.
        QCOMPARE(servers::choose(*f.model, name), chosen);
        QTEST(f.model->selectedItem().value(QStringLiteral("city")).toString(), "city");
        QCOMPARE(changed.size(), chosen ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestServerList)
#include "tst_server_list.moc"
