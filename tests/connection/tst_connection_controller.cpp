// The connection controller inside the model: the transition table of its
// state changes, toggleVpn per platform and the status texts, with reports
// going to the substitute service.
#include "connection_fixture.h"

using namespace qx;
using namespace qx::test;
using zephyx::CharonErrorState;
using zephyx::ZephyxVpnState;

// Makes the enum known to the meta type system, through which toggleVpn_data() stores its platform
// column and QFETCH reads it back. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(qx::OsPlatform)

class TestConnectionController : public QObject {
    Q_OBJECT
    std::unique_ptr<ServiceProcess> service;

    // All cases share one service process, so its request log would otherwise carry over. The
    // checks compare the whole list of reports, and one left from an earlier row would fail the
    // next.
    void clearService()
    {
        service->control("DELETE", QStringLiteral("/control/faults"));
        service->control("DELETE", QStringLiteral("/control/requests"));
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip all the test functions, so they may use the service
    // without asking again.
    void initTestCase()
    {
        service = std::make_unique<ServiceProcess>();
        QVERIFY2(service->isReady(), qPrintable(service->errorString()));
    }
    void cleanupTestCase() { service.reset(); }
    // Qt Test calls this before every data row, not just once per test function, so each row
    // starts with an empty request log.
    void init() { clearService(); }

    // old stored state x event (empty: resynchronise) -> what is stored and done.
    void transitions_data()
    {
        QTest::addColumn<QString>("old");
        // An empty event is passed on as no state at all; the controller then takes the state from
        // the plugin, which is when pluginState matters.
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("pluginState"); // answer of currentState
        // An empty text means that the plugin gives no error answer, which is not the same as
        // answering NO_ERROR; two rows below depend on the difference.
        QTest::addColumn<QString>("pluginError"); // answer of charonErrorState; "" for none
        QTest::addColumn<QString>("storedError"); // before
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("report"); // "", "estab" or "error"
        QTest::addColumn<QString>("analytics");
        QTest::addColumn<bool>("notify");
        // Stands for two effects that go together: the node enters the list of latest nodes and
        // the time of connection is stored.
        QTest::addColumn<bool>("recent");
        QTest::addColumn<int>("disconnects");
        // Whether a request under /user/ reaches the service.
        QTest::addColumn<bool>("userFetch");

        QTest::newRow("comes up") << "disconnected"
                                  << "connected"
                                  << ""
                                  << "NO_ERROR"
                                  << "NO_ERROR"
                                  << "connected"
                                  << "NO_ERROR"
                                  << "estab"
                                  << "connected" << true << true << 0 << false;
        // Expects the same as the row before: coming up counts as a new connection whether or not
        // "connecting" was seen first.
        QTest::newRow("comes up from connecting") << "connecting"
                                                  << "connected"
                                                  << ""
                                                  << "NO_ERROR"
                                                  << "NO_ERROR"
                                                  << "connected"
                                                  << "NO_ERROR"
                                                  << "estab"
                                                  << "connected" << true << true << 0 << false;
        // A repeated event must not report again, add to the history or notify.
        QTest::newRow("already up: nothing") << "connected"
                                             << "connected"
                                             << ""
                                             << "NO_ERROR"
                                             << "NO_ERROR"
                                             << "connected"
                                             << "NO_ERROR"
                                             << ""
                                             << "" << false << false << 0 << false;
        // A clean end of a connection fetches the user record again. There is no report here,
        // since the stop report belongs to toggleVpn().
        QTest::newRow("goes down") << "connected"
                                   << "disconnected"
                                   << ""
                                   << "NO_ERROR"
                                   << "NO_ERROR"
                                   << "disconnected"
                                   << "NO_ERROR"
                                   << ""
                                   << "disconnected" << true << false << 0 << true;
        QTest::newRow("goes down after disconnecting") << "disconnecting"
                                                       << "disconnected"
                                                       << ""
                                                       << "NO_ERROR"
                                                       << "NO_ERROR"
                                                       << "disconnected"
                                                       << "NO_ERROR"
                                                       << ""
                                                       << "disconnected" << true << false << 0 << true;
        // Differs from "goes down" only in the plugin's error: AUTH_FAILED is stored and
        // suppresses the user fetch, while the analytics event is still sent.
        QTest::newRow("goes down with an error: no user fetch") << "connected"
                                                                << "disconnected"
                                                                << ""
                                                                << "AUTH_FAILED"
                                                                << "NO_ERROR"
                                                                << "disconnected"
                                                                << "AUTH_FAILED"
                                                                << ""
                                                                << "disconnected" << true << false << 0 << false;
        // Leaving the error state clears the stored error and notifies, but no connection has
        // ended, so there is neither an analytics event nor a user fetch.
        QTest::newRow("down after error is no end of a connection") << "error"
                                                                    << "disconnected"
                                                                    << ""
                                                                    << "NO_ERROR"
                                                                    << "AUTH_FAILED"
                                                                    << "disconnected"
                                                                    << "NO_ERROR"
                                                                    << ""
                                                                    << "" << true << false << 0 << false;
        // A failure also asks the platform to disconnect, once. It is reported to the service but
        // has no analytics event.
        QTest::newRow("fails") << "connecting"
                               << "error"
                               << ""
                               << "AUTH_FAILED"
                               << "NO_ERROR"
                               << "error"
                               << "AUTH_FAILED"
                               << "error"
                               << "" << true << false << 1 << false;
        // Unlike a repeated "connected", a repeated error does its work again: one more report and
        // one more disconnect. Only the notification depends on a change.
        QTest::newRow("resync still in error: again, no notify") << "error"
                                                                 << ""
                                                                 << "error"
                                                                 << "PEER_AUTH_FAILED"
                                                                 << "PEER_AUTH_FAILED"
                                                                 << "error"
                                                                 << "PEER_AUTH_FAILED"
                                                                 << "error"
                                                                 << "" << false << false << 1 << false;
        // With no error answer from the plugin, coming up still resets the stored AUTH_FAILED to
        // NO_ERROR. Compare the next row, where the state is only "connecting".
        QTest::newRow("resync finds the tunnel up, no error given") << "disconnected"
                                                                    << ""
                                                                    << "connected"
                                                                    << ""
                                                                    << "AUTH_FAILED"
                                                                    << "connected"
                                                                    << "NO_ERROR"
                                                                    << "estab"
                                                                    << "connected" << true << true << 0 << false;
        // Without an answer AUTH_FAILED stays stored, because "connecting" does not clear it by
        // itself.
        QTest::newRow("empty error answer keeps the stored one") << "disconnected"
                                                                 << "connecting"
                                                                 << ""
                                                                 << ""
                                                                 << "AUTH_FAILED"
                                                                 << "connecting"
                                                                 << "AUTH_FAILED"
                                                                 << ""
                                                                 << "" << true << false << 0 << false;
        QTest::newRow("down to down: nothing") << "disconnected"
                                               << "disconnected"
                                               << ""
                                               << "NO_ERROR"
                                               << "NO_ERROR"
                                               << "disconnected"
                                               << "NO_ERROR"
                                               << ""
                                               << "" << false << false << 0 << false;
    }
    void transitions()
    {
        QFETCH(QString, old);
        QFETCH(QString, event);
        QFETCH(QString, pluginState);
        QFETCH(QString, pluginError);
        QFETCH(QString, storedError);
        QFETCH(QString, state);
        QFETCH(QString, error);
        QFETCH(QString, report);
        QFETCH(QString, analytics);
        QFETCH(bool, notify);
        QFETCH(bool, recent);
        QFETCH(int, disconnects);
        QFETCH(bool, userFetch);

        // Each row has its own model over an empty store, so the history and the connection time
        // checked below can only come from this one event.
        ConnectionFixture f(service->apiHost(), service->caFile());
        // The fixture's signal spy is already listening at this point, so the count checked below
        // relies on these setters not notifying.
        f.model->setZephyxVpnState(stateNamed(old));
        // Dereferenced without a check: storedError and error must name real errors in every row.
        // Only pluginError may be empty.
        f.model->setCharonErrorState(*errorNamed(storedError));
        if (!pluginState.isEmpty())
            f.vpn->current = stateNamed(pluginState);
        f.vpn->error = errorNamed(pluginError);
        // No value makes the controller resynchronise with the plugin instead of handling a given
        // state.
        const std::optional<ZephyxVpnState> given =
            event.isEmpty() ? std::nullopt : std::optional<ZephyxVpnState>(stateNamed(event));
        DataModel *model = f.model.get();
        // run() takes the lambda by value and copies it again, so it captures a plain pointer; the
        // fixture's unique_ptr could not be copied. The result is true when the task threw.
        QVERIFY(!run([model, given] { return model->update_zephyxVpnState(given); }));
        // Reports run detached from the awaited task. Without this wait the request log could be
        // read before they arrive.
        ConnectionFixture::settle();

        QCOMPARE(f.model->zephyxVpnState(), stateNamed(state));
        QCOMPARE(f.model->charonErrorState(), *errorNamed(error));
        // A change of both state and error still gives a single notification.
        QCOMPARE(f.notified->size(), notify ? 1 : 0);
        QCOMPARE(f.vpn->disconnectCalls, disconnects);
        QCOMPARE(f.analyticsNames().join(','), analytics);
        QCOMPARE(f.model->nodeLatest().size(), recent ? 1 : 0);
        QCOMPARE(f.model->lasttimeConnected().has_value(), recent);
        QCOMPARE(requestPaths(*service, QStringLiteral("/user/")).size(), userFetch ? 1 : 0);

        QStringList expected;
        const QString id = QLatin1String(kEmailInPath);
        if (report == QLatin1String("estab"))
            expected << QStringLiteral("/logconn/estab/127.0.0.21/?deviceid=") + id;
        else if (report == QLatin1String("error"))
            expected << QStringLiteral("/logconn/error/127.0.0.21/?deviceid=") + id
                            + QStringLiteral("&error=CharonErrorState.") + error;
        // Comparing the complete list also catches a report sent twice.
        QCOMPARE(reportPaths(*service), expected);
    }

    void connectedEventCarriesTheAnalyticsParameters()
    {
        ConnectionFixture f(service->apiHost(), service->caFile());
        DataModel *model = f.model.get();
        // No settle() is needed here: the checks read only local state, and the fixture's
        // destructor waits for requests still on the wire.
        run([model] { return model->update_zephyxVpnState(ZephyxVpnState::connected); });
        // Also guards the at(0) below, since a failed QCOMPARE leaves the function.
        QCOMPARE(f.analytics.events().size(), 1);
        const QVariantMap p = f.analytics.events().at(0).parameters;
        QCOMPARE(p.value("method").toString(), QString("ZephyxVpn"));
        QCOMPARE(p.value("nodeip").toString(), QString("127.0.0.21"));
        QCOMPARE(p.value("port").toInt(), 500);
        QCOMPARE(p.value("serverid").toString(), QString("tyo1.vpn.quarnix.example"));
        // Analytics gets the plain device id, although the reports of the same user carry the
        // email.
        QCOMPARE(p.value("device_id").toString(), QString(kDeviceId));
        QCOMPARE(p.value("package").toString(), QString("com.zentari.quarnixvpn"));
        // The fixture's clock stands still, so the stored time can be compared exactly.
        QCOMPARE(f.model->lasttimeConnected(), std::optional<QDateTime>(f.clock));
        QCOMPARE(f.model->nodeLatest().at(0).toObject(), goldNode());
    }

    void reportsNameTheDeviceWithoutAnEmail()
    {
        ConnectionFixture f(service->apiHost(), service->caFile());
        // An empty record removes the email, so the report has to fall back to the device id,
        // dev-1.
        f.model->setUserInfo({});
        // The slash and the question mark must stay inside one path segment: they are expected as
        // %2F and %3F, so that they neither split the path nor start the query.
        f.model->setSelectedItem({{"nasname", "10.0.0.1/x?y"}});
        f.vpn->error = CharonErrorState::UNREACHABLE;
        DataModel *model = f.model.get();
        run([model] { return model->update_zephyxVpnState(ZephyxVpnState::error); });
        ConnectionFixture::settle();
        QCOMPARE(reportPaths(*service),
                 QStringList{"/logconn/error/10.0.0.1%2Fx%3Fy/?deviceid=dev-1&error=CharonErrorState.UNREACHABLE"});
    }

    // The error query is a side question: when it fails, the new state is still stored, listeners
    // are notified once and nothing is thrown to the caller.
    void failingErrorQueryStillHandlesTheEvent()
    {
        ConnectionFixture f(service->apiHost(), service->caFile());
        f.vpn->failErrorQuery = true;
        DataModel *model = f.model.get();
        QVERIFY(!run([model] { return model->update_zephyxVpnState(ZephyxVpnState::connected); }));
        QCOMPARE(f.model->zephyxVpnState(), ZephyxVpnState::connected);
        QCOMPARE(f.notified->size(), 1);
    }

    // On an unsupported platform the event itself is ignored: "connected" ends as a stored error
    // state. The earlier AUTH_FAILED is reset to NO_ERROR, and unlike a real failure nothing is
    // disconnected and nobody is notified.
    void unsupportedPlatformStoresError()
    {
        ConnectionFixture f(service->apiHost(), service->caFile(), OsPlatform::Other);
        f.model->setCharonErrorState(CharonErrorState::AUTH_FAILED);
        DataModel *model = f.model.get();
        run([model] { return model->update_zephyxVpnState(ZephyxVpnState::connected); });
        QCOMPARE(f.model->zephyxVpnState(), ZephyxVpnState::error);
        QCOMPARE(f.model->charonErrorState(), CharonErrorState::NO_ERROR);
        QCOMPARE(f.notified->size(), 0);
        QCOMPARE(f.vpn->disconnectCalls, 0);
    }

    void toggleVpn_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonObject>("selection");
        // The fake's answer when asked whether it is prepared; false should lead to one prepare
        // call.
        QTest::addColumn<bool>("preparedAnswer");
        // Two counters with similar names: preparedCalls counts the questions whether the platform
        // is ready, prepareCalls the requests to make it so.
        QTest::addColumn<int>("preparedCalls");
        QTest::addColumn<int>("prepareCalls");
        // "server|username|password|name|port|remoteid|certificate", "-" for absent; empty: no connect
        QTest::addColumn<QString>("connect");
        QTest::addColumn<int>("disconnects");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("analytics");

        // The variants below each change one aspect of the gold node, so a differing connect call
        // can be traced to that aspect.
        QJsonObject noPort = goldNode();
        noPort.remove("port");
        QJsonObject own = goldNode();
        own.insert("username", "node-user");
        own.insert("vpnpassword", "node-pass");
        QJsonObject textPort = goldNode();
        textPort.insert("port", "4500");
        QJsonObject noCountry = goldNode();
        noCountry.remove("country");
        // A start report carries the encoded email, whereas the stop reports further down carry
        // the device id even though the user has an email.
        const QString start = QStringLiteral("/logconn/start/127.0.0.21/?deviceid=") + QLatin1String(kEmailInPath);
        const QString full = "127.0.0.21|acct-user|acct-pass|quarnixvpn (JP 127.*.*.21)|%1|tyo1.vpn.quarnix.example|%2";

        QTest::newRow("linux: port 9000 when absent") << OsPlatform::Linux << "disconnected" << noPort << true << 1 << 0
                                                      << full.arg("9000", "CA-CURRENT") << 0 << start << "connecting";
        // Preparing does not replace connecting: the same toggle goes on to connect.
        QTest::newRow("android: prepares when not ready")
            << OsPlatform::Android << "disconnected" << goldNode() << false << 1 << 1 << full.arg("500", "CA-CURRENT")
            << 0 << start << "connecting";
        // The prepared answer plays no part here, as the platform is never asked. The row also
        // shows that a toggle from the error state connects, and that a port stored as text is
        // passed on as it is.
        QTest::newRow("windows: no prepare step, port as text")
            << OsPlatform::Windows << "error" << textPort << true << 0 << 0 << full.arg("4500", "CA-CURRENT") << 0
            << start << "connecting";
        // Credentials in the node take precedence over the account's and switch the certificate to
        // the legacy one.
        QTest::newRow("node's own credentials: legacy CA")
            << OsPlatform::Linux << "disconnected" << own << true << 1 << 0
            << "127.0.0.21|node-user|node-pass|quarnixvpn (JP 127.*.*.21)|500|tyo1.vpn.quarnix.example|CA-LEGACY" << 0
            << start << "connecting";
        // Port, remote id and certificate are left out although the node has a port and a server
        // id.
        QTest::newRow("ios: four arguments")
            << OsPlatform::Ios << "disconnected" << goldNode() << false << 1 << 1
            << "127.0.0.21|acct-user|acct-pass|quarnixvpn (JP 127.*.*.21)|-|-|-" << 0 << start << "connecting";
        // "disconnecting" counts as off, so a toggle in that state starts a connection.
        QTest::newRow("macos: four arguments")
            << OsPlatform::Macos << "disconnecting" << goldNode() << true << 1 << 0
            << "127.0.0.21|acct-user|acct-pass|quarnixvpn (JP 127.*.*.21)|-|-|-" << 0 << start << "connecting";
        QTest::newRow("no country code: US")
            << OsPlatform::Linux << "disconnected" << noCountry << true << 1 << 0
            << "127.0.0.21|acct-user|acct-pass|quarnixvpn (US 127.*.*.21)|500|tyo1.vpn.quarnix.example|CA-CURRENT" << 0
            << start << "connecting";
        // Not even the question whether the platform is prepared is asked.
        QTest::newRow("unsupported platform: nothing")
            << OsPlatform::Other << "disconnected" << goldNode() << true << 0 << 0 << "" << 0 << ""
            << "";
        // The readiness check comes before the look at the selection, hence one prepared call but
        // no connect, report or analytics event.
        QTest::newRow("no nasname: prepares only")
            << OsPlatform::Linux << "disconnected" << QJsonObject() << true << 1 << 0 << "" << 0 << ""
            << "";
        // "connecting" counts as on, so a toggle cancels the attempt instead of starting a second
        // one.
        QTest::newRow("connecting: disconnects, stop report names the device")
            << OsPlatform::Linux << "connecting" << goldNode() << true << 1 << 0 << "" << 1
            << "/logconn/stop/127.0.0.21/?deviceid=dev-1"
            << "disconnecting";
        // The missing address becomes "unknown" in the report path; an empty selection must not
        // keep the tunnel from being closed.
        QTest::newRow("connected without a selection still disconnects")
            << OsPlatform::Android << "connected" << QJsonObject() << true << 1 << 0 << "" << 1
            << "/logconn/stop/unknown/?deviceid=dev-1"
            << "disconnecting";
    }
    void toggleVpn()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, stored);
        QFETCH(QJsonObject, selection);
        QFETCH(bool, preparedAnswer);
        QFETCH(int, preparedCalls);
        QFETCH(int, prepareCalls);
        QFETCH(QString, connect);
        QFETCH(int, disconnects);
        QFETCH(QString, report);
        QFETCH(QString, analytics);

        ConnectionFixture f(service->apiHost(), service->caFile(), platform);
        f.model->setZephyxVpnState(stateNamed(stored));
        f.model->setSelectedItem(selection);
        f.vpn->preparedAnswer = preparedAnswer;
        DataModel *model = f.model.get();
        QVERIFY(!run([model] { return model->toggleVpn(); }));
        // The start and stop reports are detached as well, so wait before reading the service's
        // log.
        ConnectionFixture::settle();

        QCOMPARE(f.vpn->preparedCalls, preparedCalls);
        QCOMPARE(f.vpn->prepareCalls, prepareCalls);
        QCOMPARE(f.vpn->disconnectCalls, disconnects);
        if (connect.isEmpty()) {
            QCOMPARE(f.vpn->connects.size(), 0);
        } else {
            // Fails the row before at(0) could read from an empty list.
            QCOMPARE(f.vpn->connects.size(), 1);
            const zephyx::ConnectArgs &a = f.vpn->connects.at(0);
            // Turns an absent optional into "-", so that it stays distinct from an argument passed
            // as an empty text.
            const auto opt = [](const std::optional<QString> &v) { return v.value_or(QStringLiteral("-")); };
            QCOMPARE(QStringList(
                         {a.server, a.username, a.password, a.name, opt(a.port), opt(a.remoteid), opt(a.certificate)})
                         .join('|'),
                     connect);
        }
        // A toggle sends one report at most.
        QCOMPARE(reportPaths(*service), report.isEmpty() ? QStringList() : QStringList{report});
        QCOMPARE(f.analyticsNames().join(','), analytics);
        // toggleVpn never writes the state itself.
        QCOMPARE(f.model->zephyxVpnState(), stateNamed(stored));
        // Listeners hear of the change only when the platform's event comes in through
        // update_zephyxVpnState().
        QCOMPARE(f.notified->size(), 0);
    }

    void statusTexts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("secondsUp"); // -1: never connected
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("status");
        // 303 seconds are 5 * 60 + 3, shown as 00:05:03. While connected the status text is the
        // duration itself.
        QTest::newRow("five minutes") << "connected" << qint64(303) << "00:05:03"
                                      << "00:05:03";
        QTest::newRow("twelve hours") << "connected" << qint64(12 * 3600) << "12:00:00"
                                      << "12:00:00";
        // Hours are not wrapped into days, and the field grows beyond two digits.
        QTest::newRow("123 hours") << "connected" << qint64(123 * 3600) << "123:00:00"
                                   << "123:00:00";
        // The connection time lies 50 seconds ahead of the clock; the negative duration is shown
        // as zero.
        QTest::newRow("clock set back") << "connected" << qint64(-50) << "00:00:00"
                                        << "00:00:00";
        // Without a connection time the text is empty, not 00:00:00.
        QTest::newRow("never connected") << "connected" << qint64(-1) << ""
                                         << "";
        // Here the duration still counts from the stored time, but the status shows the name of
        // the state.
        QTest::newRow("connecting") << "connecting" << qint64(10) << "00:00:10"
                                    << "connecting";
        QTest::newRow("disconnecting") << "disconnecting" << qint64(10) << "00:00:10"
                                       << "disconnecting";
        // The duration stays available after the connection ends; only the status text goes blank.
        QTest::newRow("disconnected") << "disconnected" << qint64(10) << "00:00:10"
                                      << "";
        QTest::newRow("error") << "error" << qint64(10) << "00:00:10"
                               << "";
    }
    void statusTexts()
    {
        QFETCH(QString, state);
        QFETCH(qint64, secondsUp);
        QFETCH(QString, duration);
        QFETCH(QString, status);
        ConnectionFixture f(service->apiHost(), service->caFile());
        f.model->setZephyxVpnState(stateNamed(state));
        // -1 is the mark for "never", so the time is left unset. Otherwise it is set back from the
        // fixed clock: with 303 seconds, 08:30:00 gives 08:24:57.
        if (secondsUp != -1)
            f.model->setLasttimeConnected(f.clock.addSecs(-secondsUp));
        QCOMPARE(f.model->connectDuration(), duration);
        QCOMPARE(f.model->vpnStatusString(), status);
        // On means connected or connecting, the same two states in which toggleVpn() disconnects.
        QCOMPARE(f.model->isVpnOn(), state == "connected" || state == "connecting");
    }
};

// A core application without a GUI is enough: the tests need its event loop for the network, the
// child process and the awaited tasks.
QTEST_GUILESS_MAIN(TestConnectionController)
#include "tst_connection_controller.moc"
