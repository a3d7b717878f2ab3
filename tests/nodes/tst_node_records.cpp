// Recent nodes, allowed groups and the display values of the selection.
#include "model_fixture.h"

#include <QTest>

using namespace qx;
using test::ModelFixture;

namespace {
// The tag member is left out when the tag is empty, but nasname is set in any case. So node("") is
// a record with an empty address, which is a different case from an object that has no nasname.
QJsonObject node(const QString &nasname, const QString &tag = {})
{
    QJsonObject n{{QStringLiteral("nasname"), nasname}};
    if (!tag.isEmpty())
        n.insert(QStringLiteral("tag"), tag);
    return n;
}

QJsonArray nodes(const QString &names)
{
    QJsonArray out;
    for (const QString &n : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.append(node(n));
    return out;
}

// The reverse of nodes() for well-formed lists. An entry without a nasname adds an empty part, so
// a stray one between a and b shows as two blanks in "a  b" and fails the comparison instead of
// being overlooked.
QString names(const QJsonArray &list)
{
    QStringList out;
    for (const QJsonValue &v : list)
        out << v.toObject().value(QStringLiteral("nasname")).toString();
    return out.join(QLatin1Char(' '));
}
} // namespace

class TestNodeRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertNodeLatest_data()
    {
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QJsonObject>("inserted");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first") << QJsonArray() << node("a") << "a";
        // The newest entry comes first and the others keep their order behind it.
        QTest::newRow("new one in front") << nodes("a b") << node("c") << "c a b";
        // The known entry is taken out of its old place, so the list keeps its length of three and
        // holds b once.
        QTest::newRow("known one moves to the front") << nodes("a b c") << node("b") << "b a c";
        // Six entries are kept. With six stored, putting g in front makes seven, and f at the end,
        // the oldest, goes.
        QTest::newRow("seventh pushes out the oldest") << nodes("a b c d e f") << node("g") << "g a b c d e";
        QTest::newRow("no nasname: nothing changes") << nodes("a b") << QJsonObject{{"city", "x"}} << "a b";
        QTest::newRow("empty nasname: nothing changes") << nodes("a b") << node("") << "a b";
        // The stored list may hold anything: an object without an address, a number and a text are
        // all removed when a valid node is inserted. The two rows above differ in that there the
        // inserted node is unusable and the list stays as it was.
        QTest::newRow("entries without nasname are dropped")
            << QJsonArray{node("a"), QJsonObject{{"city", "x"}}, 5, "text", node("b")} << node("c") << "c a b";
    }
    void insertNodeLatest()
    {
        QFETCH(QJsonArray, stored);
        QFETCH(QJsonObject, inserted);
        QFETCH(QString, expected);
        ModelFixture f;
        f.model->setNodeLatest(stored);
        f.model->insert_nodeLatest(inserted);
        QCOMPARE(names(f.model->nodeLatest()), expected);
    }

    void insertKeepsTheNewRecord()
    {
        ModelFixture f;
        // The first insert replaces the old record of a with a new one. The second finds a already
        // in front and must still take the newer record, so an early return for "already first"
        // would fail here.
        f.model->setNodeLatest(QJsonArray{node("a", "old"), node("b")});
        f.model->insert_nodeLatest(node("a", "new"));
        f.model->insert_nodeLatest(node("a", "newer"));
        const QJsonArray list = f.model->nodeLatest();
        QCOMPARE(names(list), QString("a b"));
        QCOMPARE(list.at(0).toObject().value("tag").toString(), QString("newer"));
    }

    void allowedGroups_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("none") << QJsonObject() << QStringList();
        QTest::newRow("in order") << ModelFixture::json(
            R"({"allow_groups":[{"allow_group":"gold"},{"allow_group":"freegroup"}]})")
                                  << QStringList{"gold", "freegroup"};
        // The first entry has a number where the text should be and the second is a bare text
        // instead of an object. Each is skipped by itself, and the valid entry after them still
        // counts.
        QTest::newRow("wrong shapes skipped")
            << ModelFixture::json(R"({"allow_groups":[{"allow_group":7},"gold",{"allow_group":"silver"}]})")
            << QStringList{"silver"};
        QTest::newRow("not a list") << ModelFixture::json(R"({"allow_groups":{"allow_group":"gold"}})")
                                    << QStringList();
    }
    void allowedGroups()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QStringList, groups);
        ModelFixture f;
        f.model->setUserInfo(user);
        QCOMPARE(f.model->allowServerGroupList(), groups);
    }

    void isAllowConect_data()
    {
        QTest::addColumn<QJsonObject>("node");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed group") << ModelFixture::json(R"({"nasname":"1.2.3.4","group":"gold"})") << true;
        QTest::newRow("other group") << ModelFixture::json(R"({"group":"silver"})") << false;
        // The user's allowed group is "gold", so this row differs from it in case alone and must
        // be refused.
        QTest::newRow("exact match only") << ModelFixture::json(R"({"group":"Gold"})") << false;
        QTest::newRow("no group") << ModelFixture::json(R"({"nasname":"1.2.3.4"})") << false;
        QTest::newRow("group not a text") << ModelFixture::json(R"({"group":["gold"]})") << false;
    }
    void isAllowConect()
    {
        QFETCH(QJsonObject, node);
        QFETCH(bool, allowed);
        ModelFixture f;
        f.model->setUserInfo(ModelFixture::json(R"({"allow_groups":[{"allow_group":"gold"}]})"));
        QCOMPARE(f.model->isAllowConect(node), allowed);
    }

    void displayValues_data()
    {
        QTest::addColumn<QString>("storedText"); // empty: nothing stored
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("location");
        // Without an address both ends of the mask are empty, which leaves ".*.*.". The location
        // is the country's name, a blank and the city, so with both missing just the blank
        // remains.
        QTest::newRow("default selection") << QString() << ".*.*."
                                           << " ";
        QTest::newRow("full record")
            << R"({"nasname":"203.0.113.7","country":{"code":"JP","name":"Japan"},"city":"Tokyo"})"
            << "203.*.*.7"
            << "Japan Tokyo";
        // Without a dot both ends are the whole address, which is why the name appears twice. The
        // missing country leaves its blank in front of the city.
        QTest::newRow("no dot") << R"({"nasname":"gateway","city":"Oslo"})"
                                << "gateway.*.*.gateway"
                                << " Oslo";
        QTest::newRow("empty object") << "{}"
                                      << ".*.*."
                                      << " ";
        QTest::newRow("not JSON") << "{oops"
                                  << ".*.*."
                                  << " ";
        // Members of the wrong type count as missing, so this gives the same values as an empty
        // object. A number is not turned into text.
        QTest::newRow("wrong member types") << R"({"nasname":5,"country":"JP","city":null})"
                                            << ".*.*."
                                            << " ";
    }
    void displayValues()
    {
        QFETCH(QString, storedText);
        QFETCH(QString, mask);
        QFETCH(QString, location);
        ModelFixture f;
        if (!storedText.isEmpty()) {
            // The text is stored before restart(), so the values read below are those of a start
            // that finds it. Storing nothing at all is a case of its own, which the first row
            // covers.
            f.store->setValue(QStringLiteral("selectedItem"), storedText);
            f.restart();
        }
        QCOMPARE(f.model->selectedIPMask(), mask);
        QCOMPARE(f.model->selectedLocation(), location);
    }
};

QTEST_GUILESS_MAIN(TestNodeRecords)
#include "tst_node_records.moc"
