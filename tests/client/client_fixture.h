#pragma once

#include "await_task.h"
#include "fake_vpn_platform.h"
#include "restore_guards.h"
#include "service_process.h"
#include "zephyx_vpn_method_channel.h"

#include "model/app_globals.h"
#include "model/data_model.h"
#include "platform/command_runner.h"
#include "platform/device_information.h"
#include "platform/preference_store.h"
#include "platform/seams.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace qx::test {

constexpr auto kMachineId = "0123456789abcdef0123456789abcdef";
// The device id the default flavour sends for kMachineId: the first 16 bytes
// of HMAC-SHA256 keyed by the machine id's bytes over "com.zentari.quarnixvpn",
// marked as a version 4 UUID (computed apart from the client).
constexpr auto kDeviceId = "d2459fa3bf2649ebb90d3dc365e69751";
constexpr int kTestConnectMs = 1500;
constexpr int kTestReceiveMs = 1500;

// A Linux device with fixed facts, and no hypervisor.
inline DeviceFacts linuxFacts(const QString &machineId = QLatin1String(kMachineId))
{
    DeviceFacts f;
    f.computerName = QStringLiteral("testhost");
    f.osVersion = QStringLiteral("Linux 6.1.0-test #1 SMP");
    f.kernelName = QStringLiteral("Linux");
    f.kernelVersion = QStringLiteral("6.1.0-test");
    f.kernelArch = QStringLiteral("x86_64");
    f.processorCount = 8;
    f.memoryBytes = qint64(15875) * 1048576;
    f.cpuModel = QStringLiteral("Test CPU @ 3.00GHz");
    f.localeName = QStringLiteral("en_US");
    f.countryCode = QStringLiteral("US");
    f.linuxInfo.machineId = machineId;
    f.linuxInfo.osRelease = {{QStringLiteral("ID"), QStringLiteral("debian")},
                             {QStringLiteral("VERSION_ID"), QStringLiteral("12")},
                             {QStringLiteral("VERSION_CODENAME"), QStringLiteral("bookworm")},
                             {QStringLiteral("PRETTY_NAME"), QStringLiteral("Debian GNU/Linux 12 (bookworm)")}};
    return f;
}

// A DataModel over a fresh store, talking to the substitute service, with a
// clock that runs with real time plus an offset the test sets.
struct ClientFixture {
    GlobalsRestore restoreGlobals;
    SeamsReset resetSeams;
    ServiceProcess &service;
    QTemporaryDir dir;
    qint64 clockOffsetSecs = 0;
    StaticDeviceInformation device{linuxFacts()};
    FakeCommandRunner runner{[](const QString &, const QStringList &) { return CommandResult{true, 0, {}, {}}; }};
    zephyx::MethodChannelZephyxVpn noPlugin;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<DataModel> model;

    // Without `vpn`, the model has the channel plugin with no native side
    // behind it, whose every call fails.
    explicit ClientFixture(ServiceProcess &s, zephyx::ZephyxVpnPlatform *vpn = nullptr)
        : service(s)
    {
        seams::setClock([this] { return QDateTime::currentDateTime().addSecs(clockOffsetSecs); });
        seams::setPlatform(OsPlatform::Linux);
        seams::setCommandRunner(&runner);
        setDeviceInformation(&device);
        pointAt(service.apiHost());
        globals().packageInfo = buildPackageInfo();
        globals().currentNetworkType = QStringLiteral("ethernet");
        store = std::make_unique<PreferenceStore>(dir.path());
        model = std::make_unique<DataModel>(store.get(), nullptr, vpn ? *vpn : noPlugin);
        model->serviceClients().setTimeouts({kTestConnectMs, kTestReceiveMs});
        service.control("DELETE", QStringLiteral("/control/faults"));
        service.control("DELETE", QStringLiteral("/control/requests"));
    }
    ~ClientFixture()
    {
        model.reset();
        store.reset();
        setDeviceInformation(nullptr);
    }

    void pointAt(const QString &host)
    {
        seams::setBuildSettings(BuildSettings::withOverrides(
            {{QStringLiteral("service_host"), host}, {QStringLiteral("service_ca_file"), service.caFile()}}));
    }

    QJsonArray requests(const QString &pathPrefix = {})
    {
        const QJsonArray all = service.control("GET", QStringLiteral("/control/requests"))
                                   .object()
                                   .value(QStringLiteral("requests"))
                                   .toArray();
        QJsonArray out;
        for (const QJsonValue &r : all)
            if (r.toObject().value(QStringLiteral("path")).toString().startsWith(pathPrefix))
                out.append(r);
        return out;
    }

    void fault(const QJsonObject &f) { service.control("POST", QStringLiteral("/control/faults"), f); }

    // Creates the account and signs in as the sign-in sheet does: the answer
    // is the user record with the token pair.
    QJsonObject signIn(const QString &email, const QString &password = QStringLiteral("secret-pass-1"))
    {
        service.control("POST", QStringLiteral("/control/accounts"),
                        {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
        const HttpResponse r =
            await(model->getDio().post(QStringLiteral("/user/signin/?email=") + pathValue(email),
                                       {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}));
        const QJsonObject answer = r.data.toObject();
        model->setUserJWT({{QStringLiteral("access_token"), answer.value(QStringLiteral("access_token"))},
                           {QStringLiteral("refresh_token"), answer.value(QStringLiteral("refresh_token"))}});
        QJsonObject record = answer;
        record.remove(QStringLiteral("access_token"));
        record.remove(QStringLiteral("refresh_token"));
        model->setUserInfo(record);
        return answer;
    }
};

// A JWT with the given payload; the signature is not checked by the client.
inline QString craftJwt(const QJsonObject &payload)
{
    const auto part = [](const QByteArray &b) {
        return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part(R"({"alg":"HS256","typ":"JWT"})") + '.'
                               + part(QJsonDocument(payload).toJson(QJsonDocument::Compact)) + '.' + part("signature"));
}

inline QString jwtExpiringIn(qint64 secs)
{
    return craftJwt({{QStringLiteral("exp"), QDateTime::currentSecsSinceEpoch() + secs}});
}

// A port on which nothing listens.
inline quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// Headers of a recorded request, looked up without regard to case.
inline QString recordedHeader(const QJsonValue &request, const QString &name)
{
    const QJsonObject headers = request.toObject().value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return {};
}
inline bool hasRecordedHeader(const QJsonValue &request, const QString &name)
{
    const QJsonObject headers = request.toObject().value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace qx::test
