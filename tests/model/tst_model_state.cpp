// The model's persisted keys: encodings, defaults and what survives a restart.
#include "model_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace qx;
using zephyx::CharonErrorState;
using zephyx::ZephyxVpnState;

// Pins the stored form of the model's keys and what the getters answer when a key is missing,
// malformed or changed. Most tests write through the model's setters or straight into the
// fixture's store, then read back through the getters. Time-based defaults follow the fixture's
// clock, which a test may move. Storing a value and telling listeners are separate steps, so
// setters alone emit nothing.
class TestModelState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyStoreDefaults()
    {
        test::ModelFixture f;
        QCOMPARE(f.model->userInfo(), QJsonObject());
        QCOMPARE(f.model->userJWT(), QJsonObject());
        QCOMPARE(f.model->deviceInfo(), QJsonObject());
        QCOMPARE(f.model->IPInfo(), QJsonObject());
        QCOMPARE(f.model->nodeList(), QJsonArray());
        QCOMPARE(f.model->nodeLatest(), QJsonArray());
        // The default is not an empty object: "nasname" is present and blank.
        QCOMPARE(f.model->selectedItem(), test::ModelFixture::json(R"({"nasname":""})"));
        QCOMPARE(f.model->zephyxVpnState(), ZephyxVpnState::disconnected);
        QCOMPARE(f.model->charonErrorState(), CharonErrorState::NO_ERROR);
        // A connection that never happened has no time at all, unlike the other times, which fall
        // back to a value based on the clock.
        QVERIFY(!f.model->lasttimeConnected());
        QCOMPARE(f.model->themeDark(), false);
        QCOMPARE(f.model->currentTabIndex(), 0);
        QCOMPARE(f.model->sendPinCooldown(), 0);
        QCOMPARE(f.model->_serviceType(), QString("NotLogin"));
        QCOMPARE(f.model->flavourId(), QString("quarnixvpn"));
        QCOMPARE(f.model->showAds(), false);
        QCOMPARE(f.model->userInfoCheckTime(), f.clock);
    }

    void timeDefaultsMoveWithTheClock()
    {
        test::ModelFixture f;
        QCOMPARE(f.model->time2rate(), f.clock.addDays(-100));
        QCOMPARE(f.model->lasttimeShare(), f.clock.addSecs(-30));
        QCOMPARE(f.model->lasttimeSend(), f.clock);
        // Moving the clock by an hour must move the defaults with it, which shows that they are
        // worked out at each read and not fixed when the model is built.
        f.clock = f.clock.addSecs(3600);
        QCOMPARE(f.model->time2rate(), f.clock.addDays(-100));
        QCOMPARE(f.model->lasttimeShare(), f.clock.addSecs(-30));
        // Once stored, the value stays put.
        const QDateTime stored = f.clock.addDays(7);
        f.model->setTime2rate(stored);
        f.clock = f.clock.addSecs(3600);
        QCOMPARE(f.model->time2rate(), stored);
    }

    void storedEncodings()
    {
        test::ModelFixture f;
        f.model->setUserInfo(test::ModelFixture::json(R"({"email":"a@b.c","n":1})"));
        f.model->setZephyxVpnState(ZephyxVpnState::connected);
        f.model->setCharonErrorState(CharonErrorState::AUTH_FAILED);
        f.model->setLasttimeConnected(QDateTime(QDate(2024, 5, 1), QTime(8, 30, 0, 123), Qt::LocalTime));
        f.model->setCurrentTabIndex(1);
        const QJsonObject raw = f.store->values();
        // Objects are kept as compact JSON text inside a string value, not as nested JSON.
        QCOMPARE(raw.value("userInfo").toString(), QString(R"({"email":"a@b.c","n":1})"));
        // Enum values are stored as type name, dot and value name. Changing either part would make
        // states already on disk unreadable, and they would then read as defaults.
        QCOMPARE(raw.value("zephyxVpnState").toString(), QString("ZephyxVpnState.connected"));
        QCOMPARE(raw.value("charonErrorState").toString(), QString("CharonErrorState.AUTH_FAILED"));
        // Times are stored in local time with milliseconds and without an offset.
        QCOMPARE(raw.value("lasttimeConnected").toString(), QString("2024-05-01T08:30:00.123"));
        QCOMPARE(raw.value("currentTabIndex").toInt(), 1);
        // QJsonValue has one number type, so isDouble() means "a number". It matters because a tab
        // index stored as text reads back as 0.
        QVERIFY(raw.value("currentTabIndex").isDouble());
    }

    void readsAreSeparateCopies()
    {
        test::ModelFixture f;
        f.model->setUserInfo(test::ModelFixture::json(R"({"email":"a@b.c"})"));
        QJsonObject copy = f.model->userInfo();
        // The change must stay in the caller's object; reaching the store takes a call of
        // setUserInfo().
        copy.insert("email", "changed@b.c");
        QCOMPARE(f.model->userInfo().value("email").toString(), QString("a@b.c"));
    }

    void wrongShapesReadAsDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("userInfo not JSON") << "userInfo" << QJsonValue("{not json");
        QTest::newRow("userInfo an array") << "userInfo" << QJsonValue("[1,2]");
        QTest::newRow("userInfo a number") << "userInfo" << QJsonValue(5);
        // Valid JSON of the wrong kind counts as unreadable too: an object is no node list, just
        // as an array above is no user record.
        QTest::newRow("nodeList an object") << "nodeList" << QJsonValue("{}");
        QTest::newRow("state unknown") << "zephyxVpnState" << QJsonValue("ZephyxVpnState.sideways");
        // Nothing is converted: the text "1" does not become tab 1, nor the text "true" below a
        // dark theme.
        QTest::newRow("tab index a text") << "currentTabIndex" << QJsonValue("1");
        QTest::newRow("themeDark a text") << "themeDark" << QJsonValue("true");
        QTest::newRow("time2rate garbage") << "time2rate" << QJsonValue("soon");
    }
    void wrongShapesReadAsDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        test::ModelFixture f;
        // The value goes straight into the store because the setters would not write such shapes.
        f.store->setValue(key, stored);
        f.restart();
        // Every row checks all six getters, so one bad key may neither fail on its own nor disturb
        // the others.
        QCOMPARE(f.model->userInfo(), QJsonObject());
        QCOMPARE(f.model->nodeList(), QJsonArray());
        QCOMPARE(f.model->zephyxVpnState(), ZephyxVpnState::disconnected);
        QCOMPARE(f.model->currentTabIndex(), 0);
        QCOMPARE(f.model->themeDark(), false);
        QCOMPARE(f.model->time2rate(), f.clock.addDays(-100));
    }

    // hasNodes() answers from the stored text what nodeList() answers by
    // parsing it, and follows every later change of the list.
    void hasNodesAgreesWithTheList_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("any");
        // Undefined stands for a key that was never written; the test body then skips setValue().
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("empty text") << QJsonValue("") << false;
        QTest::newRow("empty array") << QJsonValue("[]") << false;
        // Blanks and line breaks between the brackets must not pass for content, so comparing the
        // text with "[]" would not do.
        QTest::newRow("empty array, spaced") << QJsonValue(" [ \n ] ") << false;
        QTest::newRow("an object") << QJsonValue("{}") << false;
        QTest::newRow("one node") << QJsonValue(R"([{"nasname":"10.0.0.1"}])") << true;
        QTest::newRow("one node, spaced") << QJsonValue(" [ {\"nasname\":\"10.0.0.1\"} ]") << true;
        // The list is expected as JSON text. A real array under the key is not read, although it
        // holds a node.
        QTest::newRow("an array, not its text")
            << QJsonValue(QJsonArray{QJsonObject{{"nasname", "10.0.0.1"}}}) << false;
    }
    void hasNodesAgreesWithTheList()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, any);
        test::ModelFixture f;
        if (!stored.isUndefined())
            f.store->setValue(QStringLiteral("nodeList"), stored);
        QCOMPARE(f.model->hasNodes(), any);
        QCOMPARE(!f.model->nodeList().isEmpty(), any);

        // From here on, the same model sees the list filled, emptied and then removed behind its
        // back in the store. An answer remembered from an earlier call would fail one of these
        // checks.
        f.model->setNodeList(QJsonArray{QJsonObject{{"nasname", "10.0.0.2"}}});
        QVERIFY(f.model->hasNodes());
        f.model->setNodeList(QJsonArray());
        QVERIFY(!f.model->hasNodes());
        f.store->remove(QStringLiteral("nodeList"));
        QVERIFY(!f.model->hasNodes());
    }

    void nodeLatestKeepsSix()
    {
        test::ModelFixture f;
        QJsonArray eight;
        for (int i = 0; i < 8; ++i)
            eight.append(QJsonObject{{"nasname", QString("10.0.0.%1").arg(i)}});
        f.model->setNodeLatest(eight);
        QCOMPARE(f.model->nodeLatest().size(), 6);
        QCOMPARE(f.model->nodeLatest().first().toObject().value("nasname").toString(), QString("10.0.0.0"));
    }

    void themeDarkOnlyFromStore()
    {
        test::ModelFixture f;
        f.store->setValue("themeDark", true);
        // The value is written past the model and no restart follows, so a running model has to
        // pick it up.
        QVERIFY(f.model->themeDark());
    }

    void pinCooldownStartsFreeInEveryProcess()
    {
        QTemporaryDir dir;
        {
            // The inner scope destroys this store before the next one opens the same directory, so
            // the 42 read below has to come from disk.
            PreferenceStore store(dir.path());
            store.setValue("sendPinCooldown", 42);
        }
        PreferenceStore store(dir.path());
        // Without this check, the 0 at the end could simply mean that nothing had been saved. As
        // it stands, it shows the model disregarding a stored 42.
        QCOMPARE(store.value("sendPinCooldown").toInt(), 42);
        test::FakeVpnPlatform vpn;
        DataModel model(&store, nullptr, vpn);
        QCOMPARE(model.sendPinCooldown(), 0);
    }

    void writesDoNotNotify()
    {
        test::ModelFixture f;
        QSignalSpy spy(f.model.get(), &DataModel::listenersNotified);
        f.model->setUserInfo(test::ModelFixture::json(R"({"email":"a@b.c"})"));
        f.model->setZephyxVpnState(ZephyxVpnState::connecting);
        // Two writes and no signal: a caller can change several keys and then have the screens
        // refresh once with notifyListeners().
        QCOMPARE(spy.count(), 0);
        f.model->notifyListeners();
        QCOMPARE(spy.count(), 1);
    }

    void flavourFromPackageName()
    {
        // The flavour is the last dotted part of the package name.
        test::ModelFixture f(QStringLiteral("com.zentari.driskelvpn"));
        QCOMPARE(f.model->flavourId(), QString("driskelvpn"));
    }
};

QTEST_GUILESS_MAIN(TestModelState)
#include "tst_model_state.moc"
