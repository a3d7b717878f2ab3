/*
 * Prepares a temporary home directory that client processes can start from already signed in. It
 * registers the nodes and a free account with the service, then signs in and refreshes the node
 * list in this process, using the client's own data model. The preferences this leaves on disk for
 * the first flavour are copied to the others, so one sign-in serves them all. environment() points
 * a child at the same directories.
 */
#include "profile.h"

#include "await_task.h"
#include "service_nodes.h"

#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/http_client.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "zephyx_vpn_method_channel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {
constexpr auto kEmail = "bench-free@quarnix.example";
constexpr auto kPassword = "bench-pass-1";
constexpr auto kGroup = "free";

QString address(int i) { return QStringLiteral("127.%1.%2.%3").arg(1 + i / 65536).arg((i / 256) % 256).arg(i % 256); }
} // namespace

BenchProfile::BenchProfile(const qx::test::ServiceProcess &service)
    : m_service(service)
    , m_root(QStringLiteral("/tmp/qx-bench-XXXXXX"))
{
}

QProcessEnvironment BenchProfile::environment() const
{
    // Starts from the caller's environment, so variables such as QT_QPA_PLATFORM still reach the
    // child; only the home, XDG and temporary paths are redirected.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = m_root.path();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    return env;
}

QString BenchProfile::prepare(int nodeCount, const QStringList &flavours)
{
    using namespace qx;
    const QString root = m_root.path();
    for (const char *dir : {"run", "tmp"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(dir));
    for (const QString &flavour : flavours) {
        QDir().mkpath(root + QStringLiteral("/config/") + flavour);
        QDir().mkpath(root + QStringLiteral("/data/") + flavour);
    }
    const QString first = flavours.value(0);
    // The XDG base directory rules want the runtime directory open to its owner alone (mode 0700).
    QFile::setPermissions(root + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QList<test::ServiceNode> nodes;
    for (int i = 0; i < nodeCount; ++i)
        nodes.append({address(i), QLatin1String(kGroup)});
    if (const QString error = test::setServiceNodes(m_service, {QLatin1String(kGroup)}, nodes); !error.isEmpty())
        return QStringLiteral("nodes: ") + error;
    m_service.control(
        "POST", QStringLiteral("/control/accounts"),
        {{QStringLiteral("email"), QLatin1String(kEmail)}, {QStringLiteral("password"), QLatin1String(kPassword)}});

    // Used twice: written to a file for each flavour's client, and applied to this process for the
    // sign-in below, so both talk to the same service with the same CA file.
    const QJsonObject overrides{{QStringLiteral("service_host"), m_service.apiHost()},
                                {QStringLiteral("service_ca_file"), m_service.caFile()}};
    for (const QString &flavour : flavours) {
        QFile settings(root + QStringLiteral("/config/") + flavour + QStringLiteral("/build-settings.json"));
        if (!settings.open(QIODevice::WriteOnly) || settings.write(QJsonDocument(overrides).toJson()) < 0)
            return QStringLiteral("cannot write ") + settings.fileName();
    }

    // Sign in and fetch the nodes the way the client does, into the
    // profile's own preference file.
    seams::setBuildSettings(BuildSettings::withOverrides(overrides));
    globals().packageInfo = buildPackageInfo();
    zephyx::MethodChannelZephyxVpn noPlugin;
    // The store sits in the first flavour's data directory, so that client finds the result
    // without a copy.
    PreferenceStore store(root + QStringLiteral("/data/") + first);
    DataModel model(&store, nullptr, noPlugin);
    const QString email = QLatin1String(kEmail);
    const HttpResponse r = test::await(model.getDio().post(
        QStringLiteral("/user/signin/?email=") + pathValue(email),
        {{QStringLiteral("email"), email}, {QStringLiteral("password"), QLatin1String(kPassword)}}));
    if (!r.isSuccess())
        return QStringLiteral("sign-in answered %1").arg(r.statusCode);
    // take() also removes the tokens from the record, so what setUserInfo() gets below is the rest
    // of the answer without them.
    QJsonObject record = r.data.toObject();
    model.setUserJWT({{QStringLiteral("access_token"), record.take(QStringLiteral("access_token"))},
                      {QStringLiteral("refresh_token"), record.take(QStringLiteral("refresh_token"))}});
    model.setUserInfo(record);
    test::await(model.update_nodeList());
    // A short list would make the benchmark measure a smaller load than the one asked for, so it
    // counts as a failure.
    if (model.nodeList().size() != nodeCount)
        return QStringLiteral("%1 nodes stored, %2 expected").arg(model.nodeList().size()).arg(nodeCount);
    // The preferences have to be in the file before it is copied below.
    store.flush();
    // The override is global to the process; it is dropped once the sign-in and the refresh are
    // done.
    seams::setBuildSettings(std::nullopt);
    // The other flavours start from the same preferences.
    const QString stored = root + QStringLiteral("/data/") + first + QStringLiteral("/preferences.json");
    // QFile::copy() does not overwrite, so a target directory must not hold a preference file yet.
    for (const QString &flavour : flavours.mid(1))
        if (!QFile::copy(stored, root + QStringLiteral("/data/") + flavour + QStringLiteral("/preferences.json")))
            return QStringLiteral("cannot copy the preferences to ") + flavour;
    return {};
}
