// authCheck: whether the next home build opens the sign-in sheet.
#include "auth_sheet.h"

#include "app_globals.h"
#include "data_model.h"
#include "dialog_service.h"
#include "logger/logger.h"
#include "platform/analytics.h"

#include <QCoroTimer>

namespace qx {

namespace {
constexpr int kOpenDelayMs = 500;
constexpr int kSettleDelayMs = 300;
} // namespace

QCoro::Task<> authCheck(DataModel &model, QString routeName)
{
    // The check can outlive the model, so the pointer is tested again after each wait before the
    // model is touched.
    const QPointer<DataModel> self(&model);
    bool usable = false;
    try {
        usable = co_await model.ensureAuth();
    } catch (const std::exception &e) {
        // Without an answer the token is kept; the sheet is not for that.
        logger().error(QVariantList{QStringLiteral("authCheck"), QString::fromUtf8(e.what())});
        co_return;
    }
    if (usable || !self)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(kOpenDelayMs));
    if (!self)
        co_return;
    const zephyx::ZephyxVpnState state = model.zephyxVpnState();
    // Read after the delay, so that a tunnel that began to connect or disconnect meanwhile keeps
    // the sheet shut. Nothing suspends between this test of isAuthShow and its clearing below, so
    // when several builds have started checks, the first to get here opens the sheet and the
    // others stop.
    if (state == zephyx::ZephyxVpnState::connecting || state == zephyx::ZephyxVpnState::disconnecting
        || !globals().isAuthShow || model.isVIP())
        co_return;
    globals().isAuthShow = false;
    co_await QCoro::sleepFor(std::chrono::milliseconds(kSettleDelayMs));
    if (!self)
        co_return;
    logger().debug(QStringLiteral("in Page Builder() be care open bottomshell open twice: ") + routeName);

    AuthInputs &inputs = authInputs();
    const QJsonValue remembered = model.userInfo().value(QStringLiteral("_email"));
    // Text already typed wins over the stored address, and a stored value without an @ is not
    // offered as an e-mail.
    if (inputs.email.isEmpty() && remembered.isString() && remembered.toString().contains(QLatin1Char('@')))
        inputs.email = remembered.toString();

    if (Analytics *analytics = model.analyticsObserver())
        analytics->setCurrentScreen(QStringLiteral("Auth Sheet"), QStringLiteral("AuthSheetState"));
    // The sheet has no parent: this coroutine owns it, keeps it for as long as the dialog is
    // awaited and then hands it to the event loop for deletion.
    auto *sheet = new AuthSheet(model);
    sheet->startIdentitySource();
    co_await dialogService().openAuthSheet(sheet);
    sheet->deleteLater();
}

} // namespace qx
