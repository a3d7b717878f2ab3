// Node and UserRecord read from records as the service and older stores hold
// them: what a missing member or one of another kind reads as.
#include "model/ip_place.h"
#include "model/node.h"
#include "model/user_record.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

using namespace qx;

namespace {
// Text that does not parse, or is not an object, gives an empty object and no error, so a typo in
// a row's JSON reads as a record with every member missing.
QJsonObject object(const char *text) { return QJsonDocument::fromJson(text).object(); }

// None as an invalid QVariant, so that table rows can tell it from "".
template <typename T> QVariant maybe(const std::optional<T> &v) { return v ? QVariant::fromValue(*v) : QVariant(); }
} // namespace

// Each test function runs once per row of the _data function of the same name. QFETCH and QTEST
// find a column by its name as text, and a row's values must follow the order and types of the
// addColumn calls. A renamed or moved column therefore fails at run time, not when compiling.
class TestNodeUserRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void node_data()
    {
        QTest::addColumn<QByteArray>("record");
        // All six texts share one cell, in the order in which node() lists the fields. A field
        // added in one place has to be added at the same position in the other and in every row.
        QTest::addColumn<QStringList>("texts"); // nasname, country code, country name, city, username, serverid
        QTest::addColumn<QVariant>("group");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QVariant>("ping");
        QTest::addColumn<bool>("ownAccount");

        // The nested country object is spread over two fields, and the number 4500 is kept as the
        // text "4500". Without "pingms" there is no latency at all, which is not the same as 0.
        QTest::newRow("as the service sends it")
            << QByteArray(R"({"nasname":"203.0.113.7","group":"freegroup","country":{"code":"JP","name":"Japan"},)"
                          R"("city":"Tokyo","port":4500,"serverid":"jp1.example"})")
            << QStringList{"203.0.113.7", "JP", "Japan", "Tokyo", "", "jp1.example"} << QVariant("freegroup") << "4500"
            << QVariant() << false;
        QTest::newRow("empty record") << QByteArray("{}") << QStringList{"", "", "", "", "", ""} << QVariant() << ""
                                      << QVariant() << false;
        // Nothing is converted here: group 3 gives no group instead of "3", port true gives an
        // empty port, and the latency text "12" gives no latency. One bad member does not make the
        // whole record fail.
        QTest::newRow("members of other kinds read as empty")
            << QByteArray(R"({"nasname":5,"group":3,"country":"JP","city":null,"serverid":[],"port":true,)"
                          R"("pingms":"12"})")
            << QStringList{"", "", "", "", "", ""} << QVariant() << "" << QVariant() << false;
        QTest::newRow("country members of other kinds")
            << QByteArray(R"({"country":{"code":1,"name":null}})") << QStringList{"", "", "", "", "", ""} << QVariant()
            << "" << QVariant() << false;
        // QVariant("") differs from the invalid QVariant() of the rows without a group, so this
        // row fails if an empty group is read as none.
        QTest::newRow("an empty group is still a group")
            << QByteArray(R"({"group":""})") << QStringList{"", "", "", "", "", ""} << QVariant("") << "" << QVariant()
            << false;
        // The port may come as a number or as text, but latency counts only as a number: 123 is
        // read as 123.0, while the text "12" in the row on other kinds gives none.
        QTest::newRow("port as text, stored latency")
            << QByteArray(R"({"port":"500","pingms":123})") << QStringList{"", "", "", "", "", ""} << QVariant()
            << "500" << QVariant(123.0) << false;
        // The port's fraction is dropped, not rounded: 443.9 gives "443", where rounding would
        // give "444".
        QTest::newRow("fractional port cut, fractional latency kept")
            << QByteArray(R"({"port":443.9,"pingms":12.5})") << QStringList{"", "", "", "", "", ""} << QVariant()
            << "443" << QVariant(12.5) << false;
        QTest::newRow("older node with its own account")
            << QByteArray(R"({"username":"u1","vpnpassword":"p1"})") << QStringList{"", "", "", "", "u1", ""}
            << QVariant() << "" << QVariant() << true;
        // The presence of the "username" key decides ownAccount, not its value. Here the name
        // reads as "" and the flag is still true; in the empty record the name is also "" but the
        // flag is false.
        QTest::newRow("a null username still marks an own account")
            << QByteArray(R"({"username":null})") << QStringList{"", "", "", "", "", ""} << QVariant() << ""
            << QVariant() << true;
    }
    void node()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, texts);
        const auto parsed = Node::fromText(record);
        // QVERIFY leaves the function when it fails, so the dereference below is never reached
        // with an empty optional.
        QVERIFY(parsed);
        const Node &n = *parsed;
        // Both ways of reading must give equal nodes, so a rule added to only one of fromText and
        // fromJson shows up here.
        QCOMPARE(n, Node::fromJson(QJsonDocument::fromJson(record).object()));
        // The extra parentheses keep the preprocessor from taking the commas inside the braces as
        // separators of macro arguments.
        QCOMPARE((QStringList{n.nasname, n.countryCode, n.countryName, n.city, n.username, n.serverId}), texts);
        QTEST(maybe(n.group), "group");
        QTEST(n.port, "port");
        QTEST(maybe(n.pingMs), "ping");
        QTEST(n.hasOwnAccount, "ownAccount");
        QCOMPARE(n.identity().has_value(), !n.nasname.isEmpty());
    }

    void nodeFromText_data()
    {
        // Valid JSON is not enough: an array or a bare text is refused just like broken text. An
        // object without members is accepted, as the empty record of node_data shows.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("text") << QByteArray(R"("x")");
        QTest::newRow("broken") << QByteArray(R"({"nasname":)");
    }
    void nodeFromText()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!Node::fromText(text));
    }

    void userEmail_data()
    {
        QTest::addColumn<QByteArray>("record");
        // Three separate answers are checked: whether the key is there, its text if it is text,
        // and whether the value counts as naming no address. A null gives true, none and true, so
        // no one of them can be worked out from the other two alone.
        QTest::addColumn<bool>("hasEmail");
        QTest::addColumn<QVariant>("email");
        QTest::addColumn<bool>("namesNoAddress");
        QTest::newRow("missing") << QByteArray("{}") << false << QVariant() << false;
        QTest::newRow("address") << QByteArray(R"({"email":"a@b.c"})") << true << QVariant("a@b.c") << false;
        // An empty text has no @ either, yet it is not flagged as naming no address, unlike
        // "device" in the next row.
        QTest::newRow("empty text") << QByteArray(R"({"email":""})") << true << QVariant("") << false;
        QTest::newRow("text without @") << QByteArray(R"({"email":"device"})") << true << QVariant("device") << true;
        QTest::newRow("null (bound to a device)") << QByteArray(R"({"email":null})") << true << QVariant() << true;
        QTest::newRow("number") << QByteArray(R"({"email":5})") << true << QVariant() << true;
        QTest::newRow("truth value") << QByteArray(R"({"email":false})") << true << QVariant() << true;
        // An object gives no e-mail text, as null, 5 and false do, but leaves the last flag false
        // where those three set it.
        QTest::newRow("object") << QByteArray(R"({"email":{}})") << true << QVariant() << false;
    }
    void userEmail()
    {
        QFETCH(QByteArray, record);
        const UserRecord u = UserRecord::fromJson(object(record.constData()));
        QTEST(u.hasEmail, "hasEmail");
        QTEST(maybe(u.email), "email");
        QTEST(u.emailNamesNoAddress, "namesNoAddress");
    }

    void userMembers_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QVariant>("vpnPassword");
        QTest::addColumn<QVariant>("lastLogin");
        QTest::addColumn<QStringList>("allowGroups");
        QTest::newRow("empty record") << QByteArray("{}") << "" << QVariant() << QVariant() << QStringList();
        QTest::newRow("as the service sends it")
            << QByteArray(R"({"username":"u","vpnpassword":"p","last_login":"2024-05-01 08:00:00+0000",)"
                          R"("allow_groups":[{"allow_group":"freegroup"},{"allow_group":"gold"}]})")
            << "u" << QVariant("p") << QVariant("2024-05-01 08:00:00+0000") << QStringList{"freegroup", "gold"};
        // A null password reads as an empty text that is present, while a missing one reads as
        // none. In the list, the element whose group is a number and the bare "gold" are skipped,
        // and reading goes on to "vip".
        QTest::newRow("members of other kinds")
            << QByteArray(R"({"username":7,"vpnpassword":null,"last_login":0,)"
                          R"("allow_groups":[{"allow_group":1},"gold",{"allow_group":"vip"}]})")
            << "" << QVariant("") << QVariant() << QStringList{"vip"};
        // Unlike a user name, where the number 7 reads as empty, a numeric password is turned into
        // its digits.
        QTest::newRow("numeric password written out")
            << QByteArray(R"({"vpnpassword":123456})") << "" << QVariant("123456") << QVariant() << QStringList();
        // The object is not taken as a list of one, so "gold" is not granted.
        QTest::newRow("allow_groups not a list") << QByteArray(R"({"allow_groups":{"allow_group":"gold"}})") << ""
                                                 << QVariant() << QVariant() << QStringList();
    }
    void userMembers()
    {
        QFETCH(QByteArray, record);
        const UserRecord u = UserRecord::fromJson(object(record.constData()));
        QTEST(u.username, "username");
        QTEST(maybe(u.vpnPassword), "vpnPassword");
        QTEST(maybe(u.lastLogin), "lastLogin");
        QTEST(u.allowGroups, "allowGroups");
    }

    void userPurchases_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("count");
        // Start, stop and ends describe the first purchase only; later elements matter only for
        // the count.
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("stop");
        QTest::addColumn<bool>("ends");
        QTest::newRow("none") << QByteArray(R"({"purchased":null})") << 0 << QVariant() << QVariant() << false;
        // The empty second element still counts, hence 2.
        QTest::newRow("with an end") << QByteArray(R"({"purchased":[{"starttime":"s","stoptime":"e"},{}]})") << 2
                                     << QVariant("s") << QVariant("e") << true;
        QTest::newRow("null end runs for ever")
            << QByteArray(R"({"purchased":[{"stoptime":null}]})") << 1 << QVariant() << QVariant() << false;
        // The presence of a non-null stoptime decides that the purchase ends, even if its value
        // cannot be read as text. So 5 gives no stop text but ends is true, while null in the row
        // before gives false.
        QTest::newRow("end of another kind still ends")
            << QByteArray(R"({"purchased":[{"stoptime":5}]})") << 1 << QVariant() << QVariant() << true;
        QTest::newRow("element not an object")
            << QByteArray(R"({"purchased":[3]})") << 1 << QVariant() << QVariant() << false;
    }
    void userPurchases()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, count);
        const UserRecord u = UserRecord::fromJson(object(record.constData()));
        QCOMPARE(u.purchases.size(), count);
        // first() must not be called on an empty list. The start, stop and ends cells of a row
        // with count 0 are therefore not compared.
        if (count == 0)
            return;
        QTEST(maybe(u.purchases.first().startTime), "start");
        QTEST(maybe(u.purchases.first().stopTime), "stop");
        QTEST(u.purchases.first().ends, "ends");
    }

    void userTraffic_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QList<qint64>>("figures"); // month, day, month limit, day limit
        QTest::newRow("missing") << QByteArray("{}") << QList<qint64>{0, 0, 0, 0};
        // Month and day are each sent plus received: 1 + 2 = 3 for the month. For the day 3.9 is
        // cut to 3 and the missing received part counts as 0.
        QTest::newRow("sums and limits") << QByteArray(
            R"({"connect_summry_thismonth":{"total_send":1,"total_receive":2},)"
            R"("connect_summry_thisday":{"total_send":3.9},)"
            R"("connect_limit":{"maxtraff_thismonth":100,"maxtraff_thisday":10}})")
                                         << QList<qint64>{3, 3, 100, 10};
        QTest::newRow("texts and nulls count as 0")
            << QByteArray(R"({"connect_summry_thismonth":{"total_send":"5","total_receive":null},)"
                          R"("connect_limit":{"maxtraff_thismonth":"100"}})")
            << QList<qint64>{0, 0, 0, 0};
        // Each 9e18 fits a qint64, whose largest value is about 9.22e18, but their sum of 1.8e19
        // does not. The result has to stay at the maximum instead of wrapping to a negative
        // figure.
        QTest::newRow("sum stops at the end of the range")
            << QByteArray(R"({"connect_summry_thismonth":{"total_send":9e18,"total_receive":9e18}})")
            << QList<qint64>{std::numeric_limits<qint64>::max(), 0, 0, 0};
    }
    void userTraffic()
    {
        QFETCH(QByteArray, record);
        const UserRecord u = UserRecord::fromJson(object(record.constData()));
        QTEST((QList<qint64>{u.trafficThisMonth, u.trafficThisDay, u.limitThisMonth, u.limitThisDay}), "figures");
    }

    // The home card shows a null place as empty and only a missing one as
    // unknown; the example skin shows both as still loading.
    void ipPlace_data()
    {
        QTest::addColumn<QByteArray>("record");
        // A city can be missing, null or set. A null gives "" through orIfMissing but "?" through
        // orIfUnset. The number 42 becomes "42", and an object counts as set but empty, so neither
        // call puts in its replacement.
        QTest::addColumn<QString>("ifMissing");
        QTest::addColumn<QString>("ifUnset");
        QTest::newRow("missing") << QByteArray("{}") << "?"
                                 << "?";
        QTest::newRow("null") << QByteArray(R"({"city":null})") << ""
                              << "?";
        QTest::newRow("text") << QByteArray(R"({"city":"Osaka"})") << "Osaka"
                              << "Osaka";
        QTest::newRow("number") << QByteArray(R"({"city":42})") << "42"
                                << "42";
        QTest::newRow("object") << QByteArray(R"({"city":{"name":"Osaka"}})") << ""
                                << "";
    }
    void ipPlace()
    {
        QFETCH(QByteArray, record);
        const IpPlace p = IpPlace::fromJson(object(record.constData()));
        QTEST(p.city.orIfMissing(QStringLiteral("?")), "ifMissing");
        QTEST(p.city.orIfUnset(QStringLiteral("?")), "ifUnset");
    }
};

// No application object is created, which is enough here because the tests only parse records in
// memory and need no event loop.
QTEST_APPLESS_MAIN(TestNodeUserRecords)
#include "tst_node_user_records.moc"
