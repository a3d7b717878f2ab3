// Share, rate, and the outside pages.
#include "engagement.h"

#include "account_actions.h"
#include "app_globals.h"
#include "data_model.h"
#include "dialog_service.h"
#include "iso_time.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "platform/json_number.h"
#include "platform/review_prompt.h"
#include "platform/seams.h"
#include "platform/url_launcher.h"
#include "usage_reports.h"

#include <QPointer>

namespace qx {

namespace {
constexpr qint64 kMsPerDay = 24 * 3600 * 1000;

QString setting(const char *key) { return seams::buildSettings().string(QLatin1String(key)); }

// Absent, null and non-text values all become empty, so callers need a single isEmpty() test
// before falling back.
QString textOf(const QJsonValue &v) { return v.isString() ? v.toString() : QString(); }
} // namespace

// Builds the address from build settings. An empty result means the Apple platforms have no store
// id for this application; shareApp() and rateApp() test for it. Platforms without a case of their
// own, Linux included, get the Google Play page.
QString appStoreUrl(OsPlatform platform, const QString &applicationId)
{
    switch (platform) {
    case OsPlatform::Ios:
    case OsPlatform::Macos: {
        const QJsonValue id = seams::buildSettings().object(QStringLiteral("app_store_ids")).value(applicationId);
        // The setting may hold the id as a JSON number or as text; both end up as the same string.
        const QString number = id.isDouble() ? QString::number(jsonInteger(id, 0)) : textOf(id);
        if (number.isEmpty())
            return {};
        return setting("app_store_host") + QStringLiteral("/app/id") + pathValue(number);
    }
    case OsPlatform::Windows: return setting("microsoft_store_url");
    default: break;
    }
    return setting("google_play_host") + QStringLiteral("/store/apps/details?id=") + pathValue(applicationId);
}

QString appStoreUrl(const DataModel &model) { return appStoreUrl(seams::platform(), engagementApplicationId(model)); }

QString url_privacy_policy() { return setting("product_website") + QStringLiteral("/privacy-policy-h5.html"); }
QString url_terms_of_service() { return setting("product_website") + QStringLiteral("/terms-of-service-h5.html"); }

QString feedbackMailUrl()
{
    return QStringLiteral("mailto:") + setting("feedback_email") + QStringLiteral("?subject=Quarnix VPN FeedBack&body=")
           + QStringList{QStringLiteral("Hello Developer Team:"), QStringLiteral("Good Job!"),
                         QStringLiteral("And I want a new feature ...")}
                 .join(QLatin1Char('\n'));
}

QCoro::Task<> privacy_policy() { co_await urlLauncher().launch(url_privacy_policy()); }
QCoro::Task<> terms_of_service() { co_await urlLauncher().launch(url_terms_of_service()); }
QCoro::Task<> openFeedbackMail() { co_await urlLauncher().launch(feedbackMailUrl()); }

// The stored device record wins; the running package's name serves while no record, or one without
// a package, is stored.
QString engagementApplicationId(const DataModel &model)
{
    const QString package = textOf(model.deviceInfo().value(QStringLiteral("package")));
    return package.isEmpty() ? globals().packageInfo.packageName : package;
}

// Tries the account's email, then the stored device id, then "unknown", so the deviceid parameter
// of a report is not left blank.
QString reportingId(const DataModel &model)
{
    const QString email = UserRecord::fromJson(model.userInfo()).emailText();
    if (!email.isEmpty())
        return email;
    const QString device = textOf(model.deviceInfo().value(QStringLiteral("deviceid")));
    return device.isEmpty() ? QStringLiteral("unknown") : device;
}

QString getResultSnackBar(const ShareResult &result)
{
    QString text = QStringLiteral("Share result: ") + shareStatusName(result.status);
    // The target is added only on success; other outcomes show the status alone.
    if (result.status == ShareResult::Status::success)
        text += QStringLiteral("\nShared to: ") + result.target;
    return text;
}

// Runs its checks first (sign-in, time gap, store page), then reports, stores the time and opens
// the sheet. A refusal at any check leaves the stored share time as it was.
QCoro::Task<> shareApp(DataModel &model, QRect origin)
{
    // The model may be destroyed while a coroutine is suspended. The pointer then turns null, so
    // it is tested after a wait before the model is used again.
    const QPointer<DataModel> self(&model);
    // Each co_await stands alone: g++ 12 can miscompile one inside && or ||.
    const bool signedIn = co_await logined(model);
    if (!signedIn || !self)
        co_return;
    const QDateTime last = model.lasttimeShare();
    const qint64 secs = last.msecsTo(seams::now()) / 1000; // truncated toward zero
    // A last time 5 seconds back gives 5 and is held against the gap; one 5 seconds ahead, after
    // the clock was set back, gives -5 and does not block sharing.
    if (secs >= 0 && secs < kShareMinGapSecs) {
        logger().warning(QStringLiteral("Share last update at ") + toIsoLocal(last) + QStringLiteral(", ")
                         + QString::number(secs) + QStringLiteral(" secs ago, skip"));
        co_return;
    }
    const QString url = appStoreUrl(model);
    if (url.isEmpty()) {
        logger().warning(QStringLiteral("no store page for ") + engagementApplicationId(model)
                         + QStringLiteral(", nothing to share"));
        co_return;
    }
    // Sent before the sheet opens, so the report counts attempts and says nothing about whether
    // the user finished sharing.
    sendUsageReport(model, QStringLiteral("/logshare/") + pathValue(model.flavourId()) + QLatin1Char('/')
                               + pathValue(globals().packageInfo.version) + QStringLiteral("/?deviceid=")
                               + pathValue(reportingId(model)));
    logAnalyticsEvent(model, QStringLiteral("share"),
                      {{QStringLiteral("content_type"), UserRecord::fromJson(model.userInfo()).emailText()},
                       {QStringLiteral("item_id"), engagementApplicationId(model)},
                       {QStringLiteral("method"), QStringLiteral("text")}});
    // Stored as the sheet opens, so that a second tap meanwhile is refused.
    model.setLasttimeShare(seams::now());
    const ShareResult result = co_await shareSheet().share(url, l10n::text("sharetitle"), origin);
    // If the model went away while the sheet was open, the result is dropped without a bar.
    if (self)
        dialogService().showMessageBar(getResultSnackBar(result));
}

// Prefers the system's review prompt when rating is due and the platform offers one, and otherwise
// opens the store page. Whatever was shown, the date for the next round is moved forward at the
// end, provided the model still exists.
QCoro::Task<> rateApp(DataModel &model)
{
    const QPointer<DataModel> self(&model);
    const QDateTime now = seams::now();
    const QDateTime time2rate = model.time2rate();
    const qint64 sinceMs = time2rate.msecsTo(now);
    // Whole days are compared with a strict "greater than", so kRateDueDays plus one full days
    // must have passed since the stored time. A stored time in the future is not due.
    const bool due = sinceMs > 0 && sinceMs / kMsPerDay > kRateDueDays;
    const OsPlatform platform = seams::platform();
    const bool phoneOrMac =
        platform == OsPlatform::Ios || platform == OsPlatform::Macos || platform == OsPlatform::Android;
    const QString appId = engagementApplicationId(model);

    bool reviewed = false;
    bool promptAvailable = false;
    // The prompt is queried only when it could be used; otherwise promptAvailable stays false and
    // the store page is considered.
    if (due && phoneOrMac)
        promptAvailable = co_await reviewPrompt().isAvailable();
    if (promptAvailable) {
        // Asking for availability suspended the coroutine, and the reports below read the model.
        if (!self)
            co_return;
        logAnalyticsEvent(
            model, QStringLiteral("rate_review"),
            {{QStringLiteral("method"), QLatin1String(kInAppReviewMethod)}, {QStringLiteral("value"), appId}});
        sendUsageReport(model, QStringLiteral("/lograte/inappreview/") + pathValue(appId)
                                   + QStringLiteral("/?deviceid=") + pathValue(reportingId(model)));
        co_await reviewPrompt().requestReview();
        // Set once the request returns, which tells nothing about whether a review was written; it
        // only keeps the store page from opening as well.
        reviewed = true;
    }
    if (!self)
        co_return;
    // Reached also when rating is not due, so a call then leads to the store page. While the VPN
    // is on, no page is opened.
    if (!reviewed && !model.isVpnOn()) {
        const QString url = appStoreUrl(model);
        if (url.isEmpty()) {
            logger().warning(QStringLiteral("no store page for ") + appId);
        } else {
            logAnalyticsEvent(model, QStringLiteral("rate_review"),
                              {{QStringLiteral("method"), QStringLiteral("launch")}, {QStringLiteral("value"), appId}});
            sendUsageReport(model, QStringLiteral("/lograte/appstore/") + pathValue(appId)
                                       + QStringLiteral("/?deviceid=") + pathValue(reportingId(model)));
            co_await urlLauncher().launch(url);
        }
    }
    // Launching the page was another wait, so the model is checked once more before it is written
    // to.
    if (!self)
        co_return;
    const qint64 days = model.isVIP() ? kRateAgainDaysVip : kRateAgainDays;
    // Counts from the present moment, not from `now` above, as the prompt or the launch may have
    // taken a while. Also runs when no store page was found or the VPN was on.
    model.setTime2rate(seams::now().addDays(days));
}

} // namespace qx
