#pragma once

#include "fake_vpn_platform.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "restore_guards.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>

namespace qx::test {

// A DataModel over a fresh preference store in a temporary directory, with a
// clock the test controls.
struct ModelFixture {
    GlobalsRestore restoreGlobals;
    SeamsReset resetSeams;
    QTemporaryDir dir;
    QDateTime clock = QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::LocalTime);
    FakeVpnPlatform vpn;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<DataModel> model;

    explicit ModelFixture(const QString &packageName = QStringLiteral("com.zentari.quarnixvpn"))
    {
        seams::setClock([this] { return clock; });
        globals().packageInfo = buildPackageInfo();
        globals().packageInfo.packageName = packageName;
        store = std::make_unique<PreferenceStore>(dir.path());
        model = std::make_unique<DataModel>(store.get(), nullptr, vpn);
    }
    ~ModelFixture()
    {
        model.reset();
        store.reset();
    }

    // A new model over the same store, as at the next start: the parts read
    // their state from the store once, when they are made.
    void restart()
    {
        model.reset();
        model = std::make_unique<DataModel>(store.get(), nullptr, vpn);
    }

    static QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

    // A signed-in user record with this month's and today's traffic and limits, in bytes.
    static QJsonObject trafficRecord(qint64 month, qint64 monthLimit, qint64 day = 0, qint64 dayLimit = 0)
    {
        return QJsonObject{
            {QStringLiteral("email"), QStringLiteral("user@example.com")},
            {QStringLiteral("connect_summry_thismonth"),
             QJsonObject{{QStringLiteral("total_send"), month / 2},
                         {QStringLiteral("total_receive"), month - month / 2}}},
            {QStringLiteral("connect_summry_thisday"),
             QJsonObject{{QStringLiteral("total_send"), day}, {QStringLiteral("total_receive"), 0}}},
            {QStringLiteral("connect_limit"), QJsonObject{{QStringLiteral("maxtraff_thismonth"), monthLimit},
                                                          {QStringLiteral("maxtraff_thisday"), dayLimit}}},
        };
    }
};

} // namespace qx::test
