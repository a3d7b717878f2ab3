// The node list refresh against the substitute service: what is stored, what
// is probed, the latency window, the selection repair and the recent nodes.
#include "node_fixture.h"

#include <QSet>
#include <QTest>

using namespace qx;
using namespace qx::test;

using Answers = QHash<QString, int>;

// One service process serves all the tests, and init() puts it back to a known state before each.
// A ProbeScript has to be created before refresh(), since it replaces the factory that makes the
// probes.
class TestNodeList : public QObject {
    Q_OBJECT
    std::unique_ptr<ServiceProcess> service;

private Q_SLOTS:
    void initTestCase()
    {
        service = std::make_unique<ServiceProcess>();
        QVERIFY2(service->isReady(), qPrintable(service->errorString()));
    }
    void init()
    {
        // Without this, faults and logged requests of one test would reach the next. Later tests
        // also need the demo nodes again after emptyResultsStoreAnEmptyList has emptied the
        // service's tables.
        service->control("POST", QStringLiteral("/control/reset"));
        service->control("DELETE", QStringLiteral("/control/faults"));
        service->control("DELETE", QStringLiteral("/control/requests"));
    }
    void cleanupTestCase() { service.reset(); }

    void storesEveryGroupAndProbesOnlyAllowedNodes()
    {
        NodeFixture f(*service);
        f.signIn({QStringLiteral("gold")});
        // The space, slash, ampersand and equals sign must all arrive percent-encoded, or the id
        // would break up the query. The expected path at the end of the test shows the result.
        f.model->setDeviceInfo({{QStringLiteral("deviceid"), QStringLiteral("dev id/1&x=2")}});
        ProbeScript probe({{QStringLiteral("127.0.0.21"), 20}, {QStringLiteral("127.0.0.23"), 60}});
        f.refresh();

        QCOMPARE(f.storedOrder().join(QLatin1Char(' ')), QLatin1String(kDemoOrder));
        // Compared as sets, so neither the order of the echoes nor repeats to one address matter.
        QCOMPARE(QSet<QString>(probe.sent->begin(), probe.sent->end()),
                 (QSet<QString>{"127.0.0.21", "127.0.0.22", "127.0.0.23"}));
        // The script reports 20.25 ms for a delay of 20, so 20 shows that the fraction is cut and
        // not rounded up.
        QCOMPARE(f.stored("127.0.0.21").value("pingms").toInt(), 20);
        QCOMPARE(f.stored("127.0.0.23").value("pingms").toInt(), 60);
        // A stored -1 means probed without a reply in time; an absent "pingms" means that no
        // result was recorded.
        QCOMPARE(f.stored("127.0.0.22").value("pingms").toInt(), -1); // timed out within the window
        QVERIFY(!f.stored("127.0.0.11").contains("pingms"));          // not allowed, not probed
        // The service's record is kept as sent.
        QCOMPARE(f.stored("127.0.0.21").value("country").toObject().value("name").toString(), QString("Japan"));

        const QJsonArray requests =
            service->control("GET", QStringLiteral("/control/requests")).object().value("requests").toArray();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).toObject().value("path").toString(),
                 QString("/nodegroup/?deviceid=dev%20id%2F1%26x%3D2"));
    }

    // Stored selection, who is signed in, which probes answer -> selection.
    void selectionRepair_data()
    {
        QTest::addColumn<QJsonObject>("selection");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QString>("expected");     // nasname; "{}" for the empty record
        QTest::addColumn<QString>("expectedCity"); // the record is the service's

        const QStringList gold{"gold"};
        QTest::newRow("allowed and offered: kept, refreshed")
            << node("127.0.0.22", "gold") << true << gold << Answers{{"127.0.0.21", 5}} << "127.0.0.22"
            << "Singapore";
        QTest::newRow("group no longer allowed: first answer")
            << node("127.0.0.11", "freegroup") << true << gold << Answers{{"127.0.0.23", 10}, {"127.0.0.21", 80}}
            << "127.0.0.23"
            << "Frankfurt";
        QTest::newRow("no answer: last allowed in response order")
            << node("10.9.9.9", "gold") << true << QStringList{"gold", "freegroup"} << Answers{} << "127.0.0.23"
            << "Frankfurt";
        QTest::newRow("default selection is always repaired")
            << QJsonObject{{"nasname", ""}} << true << QStringList{"silver"} << Answers{{"127.0.0.32", 5}}
            << "127.0.0.32"
            << "Toronto";
        QTest::newRow("nothing allowed: empty record")
            << node("127.0.0.21", "gold") << true << QStringList{} << Answers{} << "{}"
            << "";
        // The user record still lists "gold" but has no e-mail, so the user counts as signed out
        // and the selection is not repaired even though a node answers.
        QTest::newRow("signed out: vanished node kept")
            << node("10.9.9.9", "gold") << false << gold << Answers{{"127.0.0.21", 5}} << "10.9.9.9"
            << "Stale";
        QTest::newRow("signed out: offered node refreshed, not replaced")
            << node("127.0.0.11", "freegroup") << false << gold << Answers{{"127.0.0.21", 5}} << "127.0.0.11"
            << "Amsterdam";
        // The empty object is only a marker that makes the test write an array into the store.
        QTest::newRow("stored selection of the wrong shape")
            << QJsonObject() << true << QStringList{"freegroup"} << Answers{} << "127.0.0.12"
            << "New York";
    }
    void selectionRepair()
    {
        QFETCH(QJsonObject, selection);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, allowed);
        QFETCH(Answers, answers);
        QFETCH(QString, expected);
        QFETCH(QString, expectedCity);

        NodeFixture f(*service);
        if (signedIn)
            f.signIn(allowed);
        else
            f.model->setUserInfo({{QStringLiteral("allow_groups"), QJsonArray{QJsonObject{{"allow_group", "gold"}}}}});
        // setSelectedItem() takes an object and cannot produce the wrong shape, so the text goes
        // straight into the store and a new model has to read it.
        if (selection.isEmpty()) {
            f.store->setValue(QStringLiteral("selectedItem"), QStringLiteral("[1, 2]"));
            f.restart();
        } else
            f.model->setSelectedItem(selection);
        ProbeScript probe(answers);
        f.refresh();

        const QJsonObject now = f.model->selectedItem();
        if (expected == QLatin1String("{}")) {
            QCOMPARE(now, QJsonObject());
            return;
        }
        QCOMPARE(now.value("nasname").toString(), expected);
        QCOMPARE(now.value("city").toString(), expectedCity);
    }

    void answersAfterTheWindowAreNotStored()
    {
        NodeFixture f(*service);
        f.signIn({QStringLiteral("gold")});
        // The reply timeout of 3000 ms is longer than the 1800 ms delay, so the echo does not time
        // out by itself and only the refresh's own window cuts it off. That is why "pingms" is
        // absent and not -1.
        ProbeScript probe({{QStringLiteral("127.0.0.21"), 1800}, {QStringLiteral("127.0.0.22"), 30}},
                          std::chrono::milliseconds(3000));
        f.refresh();
        QVERIFY(!f.stored("127.0.0.21").contains("pingms"));
        QCOMPARE(f.stored("127.0.0.22").value("pingms").toInt(), 30);
        QCOMPARE(f.model->selectedItem().value("nasname").toString(), QString("127.0.0.22"));
        const QJsonArray before = f.model->nodeList();
        // The wait must reach past the 1800 ms reply, which holds if the refresh took at least
        // 1200 ms. A change to the window's length means checking both numbers.
        QTest::qWait(600); // the late answer arrives
        QCOMPARE(f.model->nodeList(), before);
        QCOMPARE(f.model->selectedItem().value("nasname").toString(), QString("127.0.0.22"));
    }

    void emptyResultsStoreAnEmptyList()
    {
        NodeFixture f(*service);
        // The helper returns the database's error text, so an empty string means that the tables
        // were emptied.
        QCOMPARE(setServiceNodes(*service, {}, {}), QString());
        f.signIn({QStringLiteral("gold")});
        f.model->setNodeList(QJsonArray{node("127.0.0.21", "gold")});
        f.model->setSelectedItem(node("127.0.0.21", "gold"));
        ProbeScript probe({});
        f.refresh();
        QCOMPARE(f.model->nodeList(), QJsonArray());
        QCOMPARE(f.model->selectedItem(), QJsonObject());
        QVERIFY(probe.sent->isEmpty());
    }

    // A refusal or a lost connection leaves everything stored as it was.
    void failuresKeepTheStoredState_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        // Error statuses and a dropped connection end the refresh quietly; only a 200 answer whose
        // body holds no results makes it throw. The stored state must survive both ways.
        QTest::addColumn<bool>("throws");
        QTest::newRow("status 500") << QJsonObject{{"path", "/nodegroup/"}, {"status", 500}} << false;
        QTest::newRow("status 401") << QJsonObject{{"path", "/nodegroup/"}, {"status", 401}} << false;
        QTest::newRow("connection dropped") << QJsonObject{{"path", "/nodegroup/"}, {"drop", true}} << false;
        QTest::newRow("answer without results")
            << QJsonObject{{"path", "/nodegroup/"}, {"status", 200}, {"plain_body", "maintenance"}} << true;
    }
    void failuresKeepTheStoredState()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, throws);
        NodeFixture f(*service);
        service->control("POST", QStringLiteral("/control/faults"), fault);
        f.signIn({QStringLiteral("gold")});
        const QJsonArray list{node("127.0.0.99", "gold")};
        f.model->setNodeList(list);
        f.model->setSelectedItem(node("10.1.1.1", "silver"));
        ProbeScript probe({});
        QCOMPARE(f.refresh(), throws);
        QCOMPARE(f.model->nodeList(), list);
        QCOMPARE(f.model->selectedItem().value("nasname").toString(), QString("10.1.1.1"));
        QVERIFY(probe.sent->isEmpty());
    }

    void recentNodesFollowTheList()
    {
        NodeFixture f(*service);
        f.signIn({QStringLiteral("gold")});
        f.model->setNodeLatest(QJsonArray{node("127.0.0.21", "gold"), node("10.9.9.9", "gold"),
                                          QJsonObject{{"city", "no address"}}, node("127.0.0.21", "gold")});
        ProbeScript probe({{QStringLiteral("127.0.0.21"), 15}});
        f.refresh();
        const QJsonArray recent = f.model->nodeLatest();
        QCOMPARE(recent.size(), 2);
        QCOMPARE(recent.at(0).toObject(), f.stored("127.0.0.21")); // fresh record, with its latency
        QCOMPARE(recent.at(0).toObject().value("pingms").toInt(), 15);
        // A node no longer offered stays in the list with its group changed to "offline" and its
        // other members untouched.
        QJsonObject gone = node("10.9.9.9", "offline");
        QCOMPARE(recent.at(1).toObject(), gone);
    }

    void realProbeMeasuresLoopbackNodes()
    {
        // No ProbeScript is installed, so real echoes go out, and the machine must allow them and
        // answer on these loopback addresses.
        NodeFixture f(*service);
        f.signIn({QStringLiteral("freegroup")});
        f.refresh();
        for (const char *address : {"127.0.0.11", "127.0.0.12"}) {
            const QJsonValue ping = f.stored(QLatin1String(address)).value("pingms");
            // A missing value would read as 0 through toInt(), so isDouble() is needed to tell it
            // from a real reply of under 1 ms. A timeout, stored as -1, fails the second half.
            QVERIFY2(ping.isDouble() && ping.toInt() >= 0, address);
        }
        QVERIFY(!f.stored("127.0.0.21").contains("pingms"));
    }
};

// The network requests and probe timers need an event loop, so a core application is created, but
// no GUI.
QTEST_GUILESS_MAIN(TestNodeList)
#include "tst_node_list.moc"
