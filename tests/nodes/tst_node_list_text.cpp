// The node list kept as text: the records read out of an array's text or out
// of the service's node groups answer must be what the JSON parser makes of
// the same text, and a text the parser rejects must be rejected.
#include "model/node_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace qx;

namespace {
// The object elements of an array's text, as the parser reads it.
std::optional<QList<QJsonObject>> parsedRecords(const QByteArray &text)
{
    // A null result means the text was refused or is valid JSON but no array. An accepted array
    // without objects gives an empty list instead. The two must stay apart, because the test
    // compares has_value() with the row's verdict before it looks at any record.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<QJsonObject> out;
    // Elements that are no objects are dropped without leaving a gap, so [1,{"a":1},"x",{"b":2}]
    // gives two records at indexes 0 and 1. The list under test has to number its records the same
    // way.
    for (const QJsonValue &v : doc.array())
        if (v.isObject())
            out.append(v.toObject());
    return out;
}

// The node groups answer, as the parser reads it.
struct ParsedGroups {
    // Tells an answer whose results member is missing or no array from one with an empty array:
    // groups is 0 in both cases.
    bool hasResults = false;
    // Counts the elements of results whatever their type, so [1,"x",null,{"nodes":[]}] counts as 4
    // even though just the last one could hold nodes.
    qsizetype groups = 0;
    // The nodes of the groups in one flat list, in the order of the groups and, within a group, of
    // its nodes array. Which group a node came from is not kept.
    QList<QJsonObject> nodes;
};
std::optional<ParsedGroups> parsedGroups(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    ParsedGroups out;
    // A missing member comes back as an undefined value, for which isArray() is false and
    // toArray() is empty. So a missing results and one of the wrong type both end as hasResults
    // false with 0 groups, without a branch of their own.
    const QJsonValue results = doc.object().value(QStringLiteral("results"));
    out.hasResults = results.isArray();
    out.groups = results.toArray().size();
    // The conversions do the type checks: toObject() of a number, text or array is an empty object
    // and toArray() of a non-array is an empty array. A group of the wrong shape therefore adds no
    // nodes, yet it was already counted in groups above.
    for (const QJsonValue &group : results.toArray())
        for (const QJsonValue &node : group.toObject().value(QStringLiteral("nodes")).toArray())
            if (node.isObject())
                out.nodes.append(node.toObject());
    return out;
}

QList<QJsonObject> recordsOf(const NodeRecords &records)
{
    // Reads record by record through at(), whereas reparsed() goes through the text of the whole
    // list. The tests compare both with the expected records, so a fault in joining the records
    // shows even when each one reads well alone.
    QList<QJsonObject> out;
    for (qsizetype i = 0; i < records.size(); ++i)
        out.append(records.at(i));
    return out;
}

// The list's own text, parsed back.
QList<QJsonObject> reparsed(const NodeRecords &records)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(records.toJsonText(), &error);
    // A text that does not parse becomes a list of one marker record that carries the text. An
    // empty list here would compare equal to an expected empty one and hide the failure.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {QJsonObject{{"unparsable", QString::fromUtf8(records.toJsonText())}}};
    QList<QJsonObject> out;
    // Nothing is filtered here, unlike in parsedRecords(): an element that is no object would turn
    // into an empty record and make the comparison fail, since the list's own text should hold
    // records alone.
    for (const QJsonValue &v : doc.array())
        out.append(v.toObject());
    return out;
}

// Keeps an absent text apart from an empty one: nullopt becomes an invalid QVariant, while ""
// becomes a QVariant holding an empty string, and the two do not compare equal. The rows about
// empty and missing groups depend on this.
QVariant orNull(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

QVariantList nasnamesOf(const NodeRecords &records)
{
    QVariantList out;
    for (qsizetype i = 0; i < records.size(); ++i)
        out.append(orNull(records.nasname(i)));
    return out;
}

QVariantList groupsOf(const NodeRecords &records)
{
    QVariantList out;
    for (qsizetype i = 0; i < records.size(); ++i)
        out.append(orNull(records.group(i)));
    return out;
}

// An object nested `depth` levels deep, the outermost included.
QByteArray nestedObject(int depth)
{
    // The innermost level is the "{}" in the middle, so depth - 1 openings go before it and as
    // many closings after it. Depth 3 gives {"a":{"a":{}}} and depth 1 gives {}.
    return QByteArray("{\"a\":").repeated(depth - 1) + "{}" + QByteArray("}").repeated(depth - 1);
}

using Replacements = QHash<qsizetype, QJsonObject>;

// The mark in its UTF-8 form. The rows that put it in front of a text expect that text to be
// accepted as if the mark were not there.
const QByteArray kByteOrderMark = "\xEF\xBB\xBF";
// The parser's limit on nesting, the document's own brackets included.
constexpr int kParserDepth = 1024;
} // namespace

// Two of the tests feed the same text to QJsonDocument and to the code under test, and hold the
// row's verdict against the parser first, so a wrong row fails before the list is asked. The other
// two compare with values written out in the rows. The declaration has to stay outside the
// Q_MOC_RUN block below, since moc needs to see the slots; just their bodies are hidden from it.
class TestNodeListText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The list holds the parser's object elements, in order; a text the
    // parser refuses is refused.
    void fromArrayTextAgreesWithTheParser_data();
    void fromArrayTextAgreesWithTheParser();

    // An address counts when it is a non-empty text, a group when it is a
    // text; looking an address up finds its first record.
    void addressAndGroup_data();
    void addressAndGroup();

    // Records not replaced stay as they were read, down to their blanks.
    void replaced_data();
    void replaced();

    // The answer read part by part is what the parser makes of it whole: of
    // repeated members the last counts, and damage anywhere refuses it all.
    void readNodeGroupsAgreesWithTheParser_data();
    void readNodeGroupsAgreesWithTheParser();
};

// moc reads raw strings as plain ones: the quotes and brackets in these
// would throw it.
#ifndef Q_MOC_RUN
void TestNodeListText::fromArrayTextAgreesWithTheParser_data()
{
    // The verdict is written out in each row instead of being taken from the parser alone. If
    // QJsonDocument began to accept or refuse something else, the row would fail and show it,
    // where a bare comparison of the two readers might not.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty array") << QByteArray("[]") << true;
    QTest::newRow("blanks only") << QByteArray(" \n\t[ \r\n ]\n ") << true;
    QTest::newRow("one record") << QByteArray(R"([{"nasname":"a","group":"g"}])") << true;
    QTest::newRow("blanks between tokens")
        << QByteArray("[ {\"nasname\" : \"a\" } ,\n\t{ \"b\" : [ 1 , 2 ] } ]") << true;
    QTest::newRow("nested objects and arrays")
        << QByteArray(R"([{"a":{"b":[1,{"c":[]}]},"d":[[],{}]},{"e":{"f":{"g":null}}}])") << true;
    // A reader that finds the end of a record by counting brackets must skip those inside texts.
    // Here the first value, "]},{[", would otherwise end the record early and start another.
    QTest::newRow("brackets and commas in texts") << QByteArray(R"([{"a":"]},{[","b":"[\"]\"}"},{"c":","}])") << true;
    // Whether a quote closes a text depends on the number of backslashes right before it. In "\\"
    // there are two, an escaped backslash, so the quote closes; in "\\\"]" there are three before
    // the inner quote, so the text goes on to the bracket and beyond.
    QTest::newRow("escaped quotes and backslashes")
        << QByteArray(R"([{"a":"\\"},{"b":"\\\"]"},{"c\"]":"\"\\\\"}])") << true;
    QTest::newRow("unicode escapes") << QByteArray(R"([{"n\u0061sname":"\u00e9\ud83d\ude00","g":"\u005d\u007d"}])")
                                     << true;
    QTest::newRow("UTF-8 text") << QByteArray("[{\"city\":\"Z\xC3\xBCrich\"}]") << true;
    // Three records are expected: {"a":1}, {"d":4} and {}. The text that looks like a record and
    // the record inside an inner array do not count, while the empty object does.
    QTest::newRow("other elements left out")
        << QByteArray(R"([1,{"a":1},"{\"b\":2}",[{"c":3}],null,true,false,-1.5e3,{"d":4},{}])") << true;
    // The parser lets these pass, so the list must too.
    QTest::newRow("lax numbers and escapes") << QByteArray("[{\"a\":.5,\"b\":1.,\"c\":\"\\x\t\"},-.5]") << true;
    QTest::newRow("raw control characters in texts") << QByteArray("[{\"a\x01\":\"\x1f\n\r\x7f\"}]") << true;
    // The array's bracket takes one level and the record 1023, which makes exactly 1024. The row
    // "records nested past the limit" adds one more level and must be refused.
    QTest::newRow("records nested to the limit") << "[" + nestedObject(kParserDepth - 1) + "]" << true;

    QTest::newRow("empty text") << QByteArray() << false;
    QTest::newRow("blank text") << QByteArray(" \n") << false;
    QTest::newRow("an object") << QByteArray(R"({"a":[{"nasname":"a"}]})") << false;
    QTest::newRow("a text") << QByteArray(R"("[]")") << false;
    QTest::newRow("trailing comma") << QByteArray(R"([{"a":1},])") << false;
    QTest::newRow("leading comma") << QByteArray(R"([,{"a":1}])") << false;
    QTest::newRow("lone comma") << QByteArray("[,]") << false;
    QTest::newRow("missing comma") << QByteArray(R"([{"a":1} {"b":2}])") << false;
    QTest::newRow("records run together") << QByteArray(R"([{"a":1}{"b":2}])") << false;
    QTest::newRow("unclosed string") << QByteArray(R"([{"a":"x}])") << false;
    // The text ends right after the backslash. A reader that skips the character after an escape
    // would step past the end here unless it checks the length first.
    QTest::newRow("escape at the end") << QByteArray(R"([{"a":"\)") << false;
    QTest::newRow("unclosed array") << QByteArray(R"([{"a":1})") << false;
    QTest::newRow("text after the end") << QByteArray(R"([{"a":1}] x)") << false;
    QTest::newRow("second array after the end") << QByteArray("[][]") << false;
    // Elements that are no records are left out of the list, but they still have to be valid: a
    // bad one refuses the whole text just as a bad record does. The rows "leading zero" and
    // "unbalanced brackets in an element" ask for the same.
    QTest::newRow("bad literal") << QByteArray("[tru]") << false;
    QTest::newRow("bad literal in a record") << QByteArray(R"([{"a":nul}])") << false;
    QTest::newRow("leading zero") << QByteArray("[01]") << false;
    QTest::newRow("bad number in a record") << QByteArray(R"([{"a":1e}])") << false;
    QTest::newRow("unbalanced brackets in a record") << QByteArray(R"([{"a":[}])") << false;
    // Openings and closings are equal in number here, two of each, but the record opened with a
    // brace is closed by a bracket. Counting depth is not enough to refuse this; the kinds have to
    // match as well.
    QTest::newRow("record closed by a bracket") << QByteArray(R"([{"a":1]])") << false;
    QTest::newRow("unbalanced brackets in an element") << QByteArray("[[}]") << false;
    QTest::newRow("missing colon") << QByteArray(R"([{"a" 1}])") << false;
    QTest::newRow("name not a text") << QByteArray("[{1:2}]") << false;
    QTest::newRow("bad escape") << QByteArray(R"([{"a":"\u12"}])") << false;
    QTest::newRow("bad UTF-8") << QByteArray("[{\"a\":\"\xFF\"}]") << false;
    QTest::newRow("bad UTF-8 in a name") << QByteArray("[{\"\xC3\":1}]") << false;
    // The two bytes are well-formed UTF-8, so a check of the encoding alone lets them pass. They
    // are wrong because they stand outside a text.
    QTest::newRow("UTF-8 between tokens") << QByteArray("[{\"a\":1}\xC3\xA9]") << false;
    QTest::newRow("control character after a number") << QByteArray("[{\"a\":1\x01}]") << false;
    QTest::newRow("torn inside a nested record") << QByteArray(R"([{"a":[1,{"b":)") << false;
    QTest::newRow("colon after a text") << QByteArray(R"([{"a":1},"b":"c"])") << false;
    // The length is given because the constructor would otherwise stop at the NUL and keep just
    // "[{}". That is refused too, but as an unclosed array, and the NUL would go untested.
    QTest::newRow("NUL between elements") << QByteArray("[{}\0]", 5) << false;
    QTest::newRow("records nested past the limit") << "[" + nestedObject(kParserDepth) + "]" << false;
    QTest::newRow("byte order mark") << kByteOrderMark + R"([{"nasname":"a"}])" << true;
}

void TestNodeListText::fromArrayTextAgreesWithTheParser()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const std::optional<QList<QJsonObject>> expected = parsedRecords(text);
    // Holds the row against the parser before the list is tried, so a failure here means the row's
    // verdict is wrong and not the list.
    QCOMPARE(expected.has_value(), valid);

    const std::optional<NodeRecords> records = NodeRecords::fromArrayText(text);
    QCOMPARE(records.has_value(), valid);
    // Both sides refused the text, as the comparison above has shown, so there is nothing left to
    // compare and neither optional may be dereferenced.
    if (!records)
        return;
    QCOMPARE(recordsOf(*records), *expected);
    QCOMPARE(reparsed(*records), *expected);
}

void TestNodeListText::addressAndGroup_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVariantList>("nasnames");
    QTest::addColumn<QVariantList>("groups");
    // The address to look up and the index it should give. The index is a plain int with -1 for
    // "not found", which the test turns into nullopt before comparing.
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("index");
    const QVariant none;

    QTest::newRow("texts") << QByteArray(R"([{"nasname":"a","group":"g1"},{"nasname":"b","group":"g2"}])")
                           << QVariantList{"a", "b"} << QVariantList{"g1", "g2"} << "b" << 1;
    QTest::newRow("missing") << QByteArray(R"([{"city":"x"}])") << QVariantList{none} << QVariantList{none} << "x"
                             << -1;
    // The lookup asks for "1" while the first record's address is the number 1. A number must not
    // be turned into text, neither when the address is read nor when it is searched for.
    QTest::newRow("not texts") << QByteArray(
        R"([{"nasname":1,"group":null},{"nasname":["a"],"group":{"g":1}},{"nasname":true,"group":2}])")
                               << QVariantList{none, none, none} << QVariantList{none, none, none} << "1" << -1;
    // The two members treat an empty text differently: as an address it counts as none, so even a
    // lookup of "" finds nothing, but as a group it is kept and differs from a missing one.
    QTest::newRow("empty texts: no address, an empty group")
        << QByteArray(R"([{"nasname":"","group":""}])") << QVariantList{none} << QVariantList{""} << "" << -1;
    // Escapes are decoded in the member names as well as in the values, and the lookup takes the
    // decoded form: a"b finds the record written as "a\"b".
    QTest::newRow("escaped") << QByteArray(R"([{"n\u0061sname":"a\"b","gr\u006fup":"\\"}])") << QVariantList{"a\"b"}
                             << QVariantList{"\\"} << "a\"b" << 0;
    // The earlier value "a" is superseded by "b", so looking it up must find nothing. An index
    // filled while members are still being read would wrongly keep it.
    QTest::newRow("repeated member: the last counts") << QByteArray(R"([{"nasname":"a","group":"g","nasname":"b"}])")
                                                      << QVariantList{"b"} << QVariantList{"g"} << "a" << -1;
    // The record with address b is the fourth element of the array but the second object, so its
    // index is 1.
    QTest::newRow("other elements take no index") << QByteArray(R"([1,{"nasname":"a"},"b",{"nasname":"b"}])")
                                                  << QVariantList{"a", "b"} << QVariantList{none, none} << "b" << 1;
    QTest::newRow("repeated address: the first wins")
        << QByteArray(R"([{"nasname":"a","group":"1"},{"nasname":"b"},{"nasname":"a","group":"2"}])")
        << QVariantList{"a", "b", "a"} << QVariantList{"1", none, "2"} << "a" << 0;
    QTest::newRow("case counts") << QByteArray(R"([{"nasname":"a"}])") << QVariantList{"a"} << QVariantList{none} << "A"
                                 << -1;
}

void TestNodeListText::addressAndGroup()
{
    QFETCH(QByteArray, text);
    QFETCH(QVariantList, nasnames);
    QFETCH(QVariantList, groups);
    QFETCH(QString, wanted);
    QFETCH(int, index);
    const std::optional<NodeRecords> records = NodeRecords::fromArrayText(text);
    QVERIFY(records);
    QCOMPARE(nasnamesOf(*records), nasnames);
    QCOMPARE(groupsOf(*records), groups);
    QCOMPARE(records->indexOf(wanted), index < 0 ? std::nullopt : std::optional<qsizetype>(index));
}

void TestNodeListText::replaced_data()
{
    QTest::addColumn<Replacements>("replacements");
    QTest::addColumn<QVariantList>("nasnames");
    QTest::addColumn<QVariantList>("groups");
    const QVariant none;
    // Equal in content to the record at index 1. The last row puts it at index 2 as well, which
    // makes the address b occur twice.
    const QJsonObject b{{"nasname", "b"}, {"group", "h"}};

    QTest::newRow("nothing") << Replacements() << QVariantList{"a", "b", "c"} << QVariantList{"g", "h", none};
    QTest::newRow("ping added") << Replacements{{1, QJsonObject{{"nasname", "b"}, {"group", "h"}, {"pingms", 12}}}}
                                << QVariantList{"a", "b", "c"} << QVariantList{"g", "h", none};
    QTest::newRow("new address and group") << Replacements{{0, QJsonObject{{"nasname", "z"}, {"group", "y"}}}}
                                           << QVariantList{"z", "b", "c"} << QVariantList{"y", "h", none};
    // The new record has an empty nasname and no group at all. Neither the old address a nor the
    // old group g may linger from the record it replaces.
    QTest::newRow("address and group gone") << Replacements{{0, QJsonObject{{"nasname", ""}, {"city", "x"}}}}
                                            << QVariantList{none, "b", "c"} << QVariantList{none, "h", none};
    // After this the address a belongs to records 0 and 2, and a lookup must still give 0. An
    // index updated by simply writing the replaced record's position would give 2.
    QTest::newRow("the address of an earlier record") << Replacements{{2, QJsonObject{{"nasname", "a"}}}}
                                                      << QVariantList{"a", "b", "a"} << QVariantList{"g", "h", none};
    // The address c moves from index 2 to index 0 while b gains a second record at 2. Expected
    // lookups are c at 0 and b at 1, so both removing old entries and keeping the first of equal
    // ones are tried at once.
    QTest::newRow("the first and the last") << Replacements{{0, QJsonObject{{"nasname", "c"}}}, {2, b}}
                                            << QVariantList{"c", "b", "b"} << QVariantList{none, "h", "h"};
}

void TestNodeListText::replaced()
{
    QFETCH(Replacements, replacements);
    QFETCH(QVariantList, nasnames);
    QFETCH(QVariantList, groups);
    // The uneven blanks and the escaped letter are details that parsing a record and writing it
    // again would lose.
    const QByteArray text = R"([ { "nasname" : "a", "group":"g", "x" : [1, 2] },{"nasname":"b","group":"h"},)"
                            R"( {"nasname":"c", "city":"Z\u00fcrich"} ])";
    const std::optional<NodeRecords> before = NodeRecords::fromArrayText(text);
    QVERIFY(before);
    // Taken before replaced() runs, so the end of the test can show that the source list still has
    // the same text.
    const QByteArray beforeText = before->toJsonText();

    const NodeRecords after = before->replaced(replacements);
    QCOMPARE(after.size(), before->size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        // A replaced record is compared as an object, because the spelling of its text is not
        // fixed here. An untouched one is compared as text, which is stricter.
        if (replacements.contains(i))
            QCOMPARE(after.at(i), replacements.value(i));
        else
            QCOMPARE(after.textAt(i), before->textAt(i));
    }
    QCOMPARE(nasnamesOf(after), nasnames);
    QCOMPARE(groupsOf(after), groups);
    // nasnames.indexOf() gives the first position of a name, which is the rule for lookups too:
    // with a, b, a the name a is expected at 0 both times it comes up. Records without an address
    // are passed over, having nothing to look up.
    for (const QVariant &name : nasnames)
        if (!name.isNull())
            QCOMPARE(after.indexOf(name.toString()), std::optional<qsizetype>(nasnames.indexOf(name)));
    QCOMPARE(reparsed(after), recordsOf(after));
    // The list it was made from is shared, not changed.
    QCOMPARE(before->toJsonText(), beforeText);
    QCOMPARE(nasnamesOf(*before), (QVariantList{"a", "b", "c"}));
}

void TestNodeListText::readNodeGroupsAgreesWithTheParser_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("hasResults");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QStringList>("nasnames");

    // The second group's title holds "}]" and comes before its nodes, so taking it for structure
    // would lose the node c. That node also has blanks and escapes, which matter for the
    // comparison of record texts at the end of the test.
    QTest::newRow("two groups") << QByteArray(
        R"({"count":2,"results":[{"name":"G1","nodes":[{"nasname":"a","group":"G1"},)"
        R"({"nasname":"b"}]}, {"name":"G2","title":"}]","nodes":[ { "nasname" : "c" ,)"
        R"( "city":"Z\u00fcrich \"N\"" } ]}],"next":null})")
                                << true << true << 2 << QStringList{"a", "b", "c"};
    QTest::newRow("blanks everywhere") << QByteArray(
        " {\n \"results\" : [ { \"nodes\" : [ { \"nasname\" : \"a\" } ] } ] }\n")
                                       << true << true << 1 << QStringList{"a"};
    QTest::newRow("escaped names") << QByteArray(R"({"r\u0065sults":[{"n\u006fdes":[{"nasname":"a"}]}]})") << true
                                   << true << 1 << QStringList{"a"};
    QTest::newRow("no groups") << QByteArray(R"({"results":[]})") << true << true << 0 << QStringList();
    // An answer without results is valid JSON and is accepted; hasResults is what tells the caller
    // that it carried no list. The rows where results is an object, a text or null expect the
    // same.
    QTest::newRow("no results") << QByteArray(R"({"count":0})") << true << false << 0 << QStringList();
    QTest::newRow("empty object") << QByteArray("{}") << true << false << 0 << QStringList();
    QTest::newRow("results an object") << QByteArray(R"({"results":{"nodes":[{"nasname":"a"}]}})") << true << false << 0
                                       << QStringList();
    QTest::newRow("results a text") << QByteArray(R"({"results":"[]"})") << true << false << 0 << QStringList();
    QTest::newRow("results null") << QByteArray(R"({"results":null})") << true << false << 0 << QStringList();
    // The count is 5 but just the last element yields a node. The inner array holds something that
    // looks like a node, yet an array is no group and is not searched.
    QTest::newRow("groups that are not objects")
        << QByteArray(R"({"results":[1,"x",null,[{"nasname":"a"}],{"nodes":[{"nasname":"b"}]}]})") << true << true << 5
        << QStringList{"b"};
    QTest::newRow("group without nodes") << QByteArray(R"({"results":[{"name":"G"},{"nodes":[{"nasname":"a"}]}]})")
                                         << true << true << 2 << QStringList{"a"};
    QTest::newRow("nodes not an array") << QByteArray(
        R"({"results":[{"nodes":{"nasname":"a"}},{"nodes":"[{\"nasname\":\"b\"}]"},)"
        R"({"nodes":null},{"nodes":[{"nasname":"c"}]}]})")
                                        << true << true << 4 << QStringList{"c"};
    QTest::newRow("nodes that are not objects skipped")
        << QByteArray(R"({"results":[{"nodes":[1,{"nasname":"a"},"b",[{"nasname":"x"}],null,{"nasname":"c"}]}]})")
        << true << true << 1 << QStringList{"a", "c"};
    // What was read from the first results has to be thrown away, the node a as well as the count.
    // The last one has two groups, the second of them empty, hence 2 and just b.
    QTest::newRow("repeated results: the last counts")
        << QByteArray(R"({"results":[{"nodes":[{"nasname":"a"}]}],"results":[{"nodes":[{"nasname":"b"}]},{}]})") << true
        << true << 2 << QStringList{"b"};
    // The later null replaces the earlier array completely, so the answer ends with hasResults
    // false, no groups and no nodes although a well-formed list was read before.
    QTest::newRow("repeated results, the last not an array")
        << QByteArray(R"({"results":[{"nodes":[{"nasname":"a"}]}],"results":null})") << true << false << 0
        << QStringList();
    QTest::newRow("repeated nodes: the last counts")
        << QByteArray(R"({"results":[{"nodes":[{"nasname":"a"}],"name":"G","nodes":[{"nasname":"b"},)"
                      R"({"nasname":"c"}]}]})")
        << true << true << 1 << QStringList{"b", "c"};
    // The group still counts, but its last nodes member is an object, so the node a read from the
    // first one must be dropped again.
    QTest::newRow("repeated nodes, the last not an array")
        << QByteArray(R"({"results":[{"nodes":[{"nasname":"a"}],"nodes":{}}]})") << true << true << 1 << QStringList();
    QTest::newRow("repeated member in a node")
        << QByteArray(R"({"results":[{"nodes":[{"nasname":"a","nasname":"b"}]}]})") << true << true << 1
        << QStringList{"b"};

    // Adds a row that must be refused. The last three values just fill the columns: the test
    // returns once both readers have refused the text and does not compare them.
    const auto invalid = [](const char *tag, const QByteArray &text) {
        QTest::newRow(tag) << text << false << false << 0 << QStringList();
    };
    invalid("empty text", QByteArray());
    invalid("an array", R"([{"results":[]}])");
    invalid("text after the object", R"({"results":[]} x)");
    invalid("missing comma between members", R"({"results":[] "count":1})");
    invalid("torn", R"({"results":[{"nodes":[{"nasname":"a"}]})");
    invalid("malformed node", R"({"results":[{"nodes":[{"nasname":"a",}]}]})");
    invalid("malformed node that is not an object", R"({"results":[{"nodes":[tru]}]})");
    invalid("unbalanced brackets in a node", R"({"results":[{"nodes":[{"a":[}]}]})");
    invalid("malformed title", R"({"results":[{"title":"x\u12","nodes":[{"nasname":"a"}]}]})");
    invalid("bad UTF-8 in a group's name", "{\"results\":[{\"name\":\"\xFF\",\"nodes\":[]}]}");
    invalid("bad UTF-8 in a member's name", "{\"results\":[{\"nodes\":[]}],\"\xFF\":1}");
    invalid("control character after the results", "{\"results\":[]\x01}");
    invalid("colon after a text", R"({"a":"b":"c","results":[]})");
    // The first nodes is overridden by the later one, but it is still part of the text, so its
    // malformed number refuses the answer. Skipping a value without checking it would let this
    // pass.
    invalid("malformed nodes left for later ones", R"({"results":[{"nodes":[01],"nodes":[]}]})");
    // Nodes of the wrong type add nothing, but they have to be well-formed: {"a"} lacks its value.
    // The rows for groups and results of the wrong type ask for the same check.
    invalid("malformed nodes not an array", R"({"results":[{"nodes":{"a"}}]})");
    invalid("malformed other group", R"({"results":[{"nodes":[{"nasname":"a"}]},{"name":}]})");
    invalid("malformed group that is not an object", R"({"results":[[1,]]})");
    invalid("malformed results not an array", R"({"results":{"a"}})");
    invalid("malformed results left for later ones", R"({"results":[{]},"results":[]})");
    invalid("malformed other member", R"({"count":1e,"results":[]})");
    invalid("malformed member after the results", R"({"results":[],"next":[}]})");
    // The answer's own brackets and the group's take four levels.
    invalid("node nested past the limit", R"({"results":[{"nodes":[)" + nestedObject(kParserDepth - 3) + "]}]}");
    QTest::newRow("raw control characters in texts")
        << QByteArray("{\"results\":[{\"name\":\"\t\x01\",\"nodes\":[{\"nasname\":\"a\n\"}]}]}") << true << true << 1
        << QStringList{"a\n"};
    QTest::newRow("byte order mark") << kByteOrderMark + R"({"results":[{"nodes":[{"nasname":"a"}]}]})" << true << true
                                     << 1 << QStringList{"a"};
}

void TestNodeListText::readNodeGroupsAgreesWithTheParser()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(bool, hasResults);
    QFETCH(int, groups);
    QFETCH(QStringList, nasnames);
    const std::optional<ParsedGroups> expected = parsedGroups(text);
    QCOMPARE(expected.has_value(), valid);

    const std::optional<NodeGroupsAnswer> answer = readNodeGroups(text);
    QCOMPARE(answer.has_value(), valid);
    if (!answer)
        return;
    QCOMPARE(answer->hasResults, hasResults);
    QCOMPARE(answer->groups, qsizetype(groups));
    QStringList names;
    // A node without an address appears as an empty name instead of being skipped, so the number
    // of names always equals the number of nodes.
    for (qsizetype i = 0; i < answer->nodes.size(); ++i)
        names.append(answer->nodes.nasname(i).value_or(QString()));
    QCOMPARE(names, nasnames);

    // The checks above use the values written in the row; these use what the parser made of the
    // text, which also covers the members the rows do not list.
    QCOMPARE(answer->hasResults, expected->hasResults);
    QCOMPARE(answer->groups, expected->groups);
    QCOMPARE(recordsOf(answer->nodes), expected->nodes);
    // The text of each node must be the parser's compact form, not the spelling of the answer. The
    // node c of the first row comes without blanks, with its members sorted so that city precedes
    // nasname, and with the escaped letter as plain UTF-8.
    for (qsizetype i = 0; i < answer->nodes.size(); ++i)
        QCOMPARE(answer->nodes.textAt(i), QJsonDocument(expected->nodes.at(i)).toJson(QJsonDocument::Compact));
    QCOMPARE(reparsed(answer->nodes), expected->nodes);
}
#endif

QTEST_GUILESS_MAIN(TestNodeListText)
#include "tst_node_list_text.moc"
