#pragma once

#include "fake_vpn_platform.h"
#include "restore_guards.h"
#include "service_process.h"

#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/http_client.h"
#include "platform/analytics.h"
#include "platform/preference_store.h"
#include "platform/seams.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace qx::test {

constexpr auto kEmail = "user+x@example.com";
constexpr auto kEmailInPath = "user%2Bx%40example.com";
constexpr auto kDeviceId = "dev-1";

inline QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// A state or an error by its name in the stored text form: "connected",
// "AUTH_FAILED". An error name that names none gives none.
inline zephyx::ZephyxVpnState stateNamed(const QString &name)
{
    return zephyx::zephyxVpnStateFromText(QStringLiteral("ZephyxVpnState.") + name).value();
}
inline std::optional<zephyx::CharonErrorState> errorNamed(const QString &name)
{
    return zephyx::charonErrorStateFromText(QStringLiteral("CharonErrorState.") + name);
}

// Runs a task to its end inside the test (QCoro::waitFor hangs on a throw);
// true when it threw.
template <typename Fn> bool run(Fn fn)
{
    bool failed = false;
    QCoro::waitFor([](Fn f, bool *out) -> QCoro::Task<> {
        try {
            co_await f();
        } catch (const std::exception &) {
            *out = true;
        }
    }(fn, &failed));
    return failed;
}

// The selected node of most cases: a current server without own credentials.
inline QJsonObject goldNode()
{
    return json(R"({"nasname":"127.0.0.21","group":"gold","country":{"code":"JP","name":"Japan"},
                    "city":"Tokyo","port":500,"serverid":"tyo1.vpn.quarnix.example"})");
}

// A model with a signed-in user, a device record, a selected node, recorded
// analytics and a fake VPN platform. Reports go to `serviceHost`.
struct ConnectionFixture {
    GlobalsRestore restoreGlobals;
    SeamsReset resetSeams;
    QTemporaryDir dir;
    QDateTime clock = QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::LocalTime);
    RecordingAnalytics analytics;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<DataModel> model;
    FakeVpnPlatform fakeVpn;
    FakeVpnPlatform *vpn = &fakeVpn;
    std::unique_ptr<QSignalSpy> notified;

    ConnectionFixture(const QString &serviceHost, const QString &caFile, OsPlatform platform = OsPlatform::Linux)
    {
        seams::setPlatform(platform);
        seams::setClock([this] { return clock; });
        seams::setBuildSettings(BuildSettings::withOverrides(
            {{QStringLiteral("service_host"), serviceHost}, {QStringLiteral("service_ca_file"), caFile}}));
        globals().packageInfo = buildPackageInfo();
        globals().packageInfo.packageName = QStringLiteral("com.zentari.quarnixvpn");
        store = std::make_unique<PreferenceStore>(dir.path());
        model = std::make_unique<DataModel>(store.get(), &analytics, fakeVpn);
        model->serviceClients().setTimeouts({1500, 1500});
        model->setCaCertificates(QStringLiteral("CA-CURRENT"), QStringLiteral("CA-LEGACY"));
        model->setUserInfo({{QStringLiteral("email"), QLatin1String(kEmail)},
                            {QStringLiteral("username"), QStringLiteral("acct-user")},
                            {QStringLiteral("vpnpassword"), QStringLiteral("acct-pass")}});
        model->setDeviceInfo({{QStringLiteral("deviceid"), QLatin1String(kDeviceId)},
                              {QStringLiteral("package"), QStringLiteral("com.zentari.quarnixvpn")}});
        model->setSelectedItem(goldNode());
        notified = std::make_unique<QSignalSpy>(model.get(), &DataModel::listenersNotified);
    }
    ~ConnectionFixture()
    {
        // Let detached requests finish before the model goes.
        (void)QTest::qWaitFor([] { return HttpClient::inFlight() == 0; }, 5000);
        model.reset();
        store.reset();
    }

    QStringList analyticsNames() const
    {
        QStringList out;
        for (const auto &e : analytics.events())
            out << e.name;
        return out;
    }

    // Waits until no request is on the wire any more.
    static void settle()
    {
        QTest::qWait(20);
        (void)QTest::qWaitFor([] { return HttpClient::inFlight() == 0; }, 5000);
    }
};

// Paths (with query) of the report requests the service has seen.
inline QStringList reportPaths(const ServiceProcess &service)
{
    QStringList out;
    const QJsonArray all =
        service.control("GET", QStringLiteral("/control/reports")).object().value("requests").toArray();
    for (const QJsonValue &r : all)
        out << r.toObject().value(QStringLiteral("path")).toString();
    return out;
}

inline QStringList requestPaths(const ServiceProcess &service, const QString &prefix)
{
    QStringList out;
    const QJsonArray all =
        service.control("GET", QStringLiteral("/control/requests")).object().value("requests").toArray();
    for (const QJsonValue &r : all)
        if (r.toObject().value(QStringLiteral("path")).toString().startsWith(prefix))
            out << r.toObject().value(QStringLiteral("path")).toString();
    return out;
}

} // namespace qx::test
