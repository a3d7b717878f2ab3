/*
 * Gives each node test a model of its own over a store in a temporary directory, pointed at the
 * running substitute service. A test signs in, sets up stored state, installs a probe script if it
 * wants scripted latencies, calls refresh(), and then reads the outcome back from the model. The
 * model holds a plain pointer to the store and uses the fake VPN platform, so both have to outlive
 * it.
 */
#pragma once

#include "fake_vpn_platform.h"
#include "probe_script.h"
#include "restore_guards.h"
#include "service_nodes.h"

#include "model/app_globals.h"
#include "model/data_model.h"
#include "platform/preference_store.h"
#include "platform/seams.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>

namespace qx::test {

constexpr auto kDemoOrder = "127.0.0.11 127.0.0.12 127.0.0.21 127.0.0.22 127.0.0.23 127.0.0.31 127.0.0.32";

// A fresh model over its own store, talking to the service.
struct NodeFixture {
    GlobalsRestore restoreGlobals;
    SeamsReset resetSeams;
    QTemporaryDir dir;
    FakeVpnPlatform vpn;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<DataModel> model;

    explicit NodeFixture(const ServiceProcess &service)
    {
        seams::setPlatform(OsPlatform::Linux);
        seams::setBuildSettings(BuildSettings::withOverrides({{QStringLiteral("service_host"), service.apiHost()},
                                                              {QStringLiteral("service_ca_file"), service.caFile()}}));
        globals().packageInfo = buildPackageInfo();
        store = std::make_unique<PreferenceStore>(dir.path());
        model = std::make_unique<DataModel>(store.get(), nullptr, vpn);
        model->serviceClients().setTimeouts({1500, 1500});
    }
    ~NodeFixture()
    {
        // The model goes first because it still points at the store.
        model.reset();
        store.reset();
    }

    // A new model over the same store, as at the next start.
    void restart()
    {
        // The old model is destroyed before the new one is built, so two never share the store.
        // The timeouts belong to the model's clients and have to be set again.
        model.reset();
        model = std::make_unique<DataModel>(store.get(), nullptr, vpn);
        model->serviceClients().setTimeouts({1500, 1500});
    }

    // Signed in (the record has an e-mail) with these allowed groups.
    void signIn(const QStringList &groups)
    {
        QJsonArray allow;
        for (const QString &g : groups)
            allow.append(QJsonObject{{QStringLiteral("allow_group"), g}});
        model->setUserInfo(
            {{QStringLiteral("email"), QStringLiteral("user@example.com")}, {QStringLiteral("allow_groups"), allow}});
    }

    // Runs a refresh to its end; true when it failed. (QCoro::waitFor would
    // never return for a task that throws.)
    bool refresh()
    {
        // False means only that no exception came out: a status 500 or a dropped connection also
        // gives false. The model and flag are passed as parameters, which the coroutine keeps in
        // its own frame.
        bool failed = false;
        QCoro::waitFor([](DataModel *m, bool *out) -> QCoro::Task<> {
            try {
                co_await m->update_nodeList();
            } catch (const std::exception &) {
                *out = true;
            }
        }(model.get(), &failed));
        return failed;
    }

    QStringList storedOrder() const
    {
        QStringList out;
        for (const QJsonValue &v : model->nodeList())
            out << v.toObject().value(QStringLiteral("nasname")).toString();
        return out;
    }

    QJsonObject stored(const QString &nasname) const
    {
        // An unknown address gives an empty object, so a check that "pingms" is absent also passes
        // for a node that is not stored.
        for (const QJsonValue &v : model->nodeList())
            if (v.toObject().value(QStringLiteral("nasname")).toString() == nasname)
                return v.toObject();
        return {};
    }
};

// The default city marks a record as the test's own; once the service's record replaces it, the
// city changes.
inline QJsonObject node(const QString &nasname, const QString &group, const QString &city = QStringLiteral("Stale"))
{
    return {{QStringLiteral("nasname"), nasname}, {QStringLiteral("group"), group}, {QStringLiteral("city"), city}};
}

} // namespace qx::test
