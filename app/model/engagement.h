#pragma once

#include "platform/os_platform.h"
#include "platform/share_sheet.h"

#include <QCoroTask>
#include <QRect>
#include <QString>

namespace qx {

class DataModel;

// Sharing, rating and the outside pages.

// The store page for `applicationId` on `platform`: App Store (iOS, macOS),
// Microsoft Store (Windows), Google Play (others). Empty on iOS and macOS
// when the id has no App Store entry.
QString appStoreUrl(OsPlatform platform, const QString &applicationId);
// The same for the running platform and the device record's application id.
QString appStoreUrl(const DataModel &model);

QString url_privacy_policy();
QString url_terms_of_service();
// "mailto:" address with subject and body, blanks and line feeds as they are.
QString feedbackMailUrl();

QCoro::Task<> privacy_policy();
QCoro::Task<> terms_of_service();
QCoro::Task<> openFeedbackMail();

// The application id of the device record (its `package`), else the
// package information's.
QString engagementApplicationId(const DataModel &model);
// userInfo email, else the device id, else "unknown".
QString reportingId(const DataModel &model);

// Shares the store page, at most once every kShareMinGapSecs.
inline constexpr qint64 kShareMinGapSecs = 10;
QCoro::Task<> shareApp(DataModel &model, QRect origin = {});
// "Share result: <status>", and "Shared to: <target>" on success.
QString getResultSnackBar(const ShareResult &result);

// In-app review or the store page when due; moves time2rate in every case.
inline constexpr qint64 kRateDueDays = 7;
inline constexpr qint64 kRateAgainDays = 7;
inline constexpr qint64 kRateAgainDaysVip = 100;
inline constexpr auto kInAppReviewMethod = "in_app_review";
QCoro::Task<> rateApp(DataModel &model);

} // namespace qx
