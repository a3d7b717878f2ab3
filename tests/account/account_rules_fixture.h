#pragma once

// The model, the recording platform layers and the dialogs that the account
// and engagement rule tests share. Each test calls setUp() in init() and
// tearDown() in cleanup(), so every function starts from a fresh model.
#include "fake_dialogs.h"
#include "fake_vpn_platform.h"
#include "model_fixture.h"

#include "l10n/localizations.h"
#include "model/account_actions.h"
#include "model/engagement.h"
#include "model/http_client.h"
#include "model/iso_time.h"
#include "platform/analytics.h"
#include "platform/review_prompt.h"
#include "platform/task_group.h"
#include "platform/url_launcher.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace qx::test {

// How long a case's fire-and-forget reports may take to end (they go to a
// closed port and fail at once).
constexpr int kReportsDoneMs = 5000;

// A port on which nothing listens: requests fail at once, never leave the host.
inline quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

inline QJsonObject vipRecord(const QDateTime &now)
{
    return {{QStringLiteral("email"), QStringLiteral("vip@example.com")},
            {QStringLiteral("purchased"),
             QJsonArray{QJsonObject{{QStringLiteral("stoptime"), toIsoLocal(now.addDays(30))}}}}};
}

struct AccountRulesFixture {
    std::unique_ptr<ModelFixture> fx;
    std::unique_ptr<DialogsInstalled> dialogs;
    RecordingUrlLauncher launcher;
    RecordingShareSheet sheet;
    RecordingReviewPrompt review;
    RecordingAnalytics analytics;

    DataModel &model() { return *fx->model; }
    RecordingDialogs &shown() { return dialogs->dialogs; }
    void signInLocally(const QJsonObject &record = {{QStringLiteral("email"), QStringLiteral("user@example.com")}})
    {
        model().setUserInfo(record);
        model().setUserJWT({{QStringLiteral("access_token"), QStringLiteral("opaque")}});
    }

    // Once per test program: English texts, a fake tunnel, a dead service.
    static bool setUpProgram()
    {
        seams::setBuildSettings(BuildSettings::withOverrides(
            {{QStringLiteral("service_host"), QStringLiteral("127.0.0.1:%1").arg(closedPort())}}));
        return l10n::install(QStringLiteral("en"));
    }
    static void tearDownProgram() { seams::setBuildSettings(std::nullopt); }

    void setUp()
    {
        fx = std::make_unique<ModelFixture>();
        fx->model = std::make_unique<DataModel>(fx->store.get(), &analytics, fx->vpn);
        fx->model->serviceClients().setTimeouts({1500, 1500});
        dialogs = std::make_unique<DialogsInstalled>();
        launcher.clear();
        launcher.accept = true;
        sheet = RecordingShareSheet{};
        review = RecordingReviewPrompt{};
        analytics.clear();
        setUrlLauncher(&launcher);
        setShareSheet(&sheet);
        setReviewPrompt(&review);
        seams::setPlatform(OsPlatform::Linux);
        globals().isAuthShow = true;
        authInputs() = AuthInputs{};
    }
    void tearDown()
    {
        // Usage reports are sent and forgotten; the next case (or the end of
        // the process) must not find one of this case's still under way.
        QTRY_COMPARE_WITH_TIMEOUT(HttpClient::inFlight(), 0, kReportsDoneMs);
        QTRY_COMPARE_WITH_TIMEOUT(detachedRunning(), 0, kReportsDoneMs);
        setUrlLauncher(nullptr);
        setShareSheet(nullptr);
        setReviewPrompt(nullptr);
        seams::setPlatform(std::nullopt);
        dialogs.reset();
        fx.reset();
    }
};

} // namespace qx::test
