// The screens' entry to the account and engagement actions.
#include "account_controller.h"

#include "account_actions.h"
#include "auth_sheet.h"
#include "data_model.h"
#include "engagement.h"
#include "platform/task_group.h"

namespace qx {

// Forwards the screens' calls to the free functions of the same purpose and hands their coroutines
// to detach() under a name, so a call returns without waiting and the screen gets no result. The
// model is held in a QPointer: once it is null or destroyed, the actions that need it do nothing
// and appStoreUrl() is empty. The model's listenersNotified is passed on as storeChanged, which
// makes bindings to appStoreUrl read it again.
AccountController::AccountController(DataModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    if (model)
        connect(model, &DataModel::listenersNotified, this, &AccountController::storeChanged);
}

QString AccountController::appStoreUrl() const { return m_model ? qx::appStoreUrl(*m_model) : QString(); }

void AccountController::authCheck(const QString &routeName)
{
    // The qx:: is needed: inside the class the plain name finds this member, not the free
    // function.
    if (m_model)
        detach(QStringLiteral("authCheck"), qx::authCheck(*m_model, routeName));
}

void AccountController::loginlogout()
{
    if (m_model)
        detach(QStringLiteral("loginlogout"), qx::loginlogout(*m_model));
}

void AccountController::deleteAccount()
{
    if (m_model)
        detach(QStringLiteral("deleteAccount"), qx::deleteAccount(*m_model));
}

void AccountController::referCode()
{
    if (m_model)
        detach(QStringLiteral("referCode"), qx::referCode(*m_model));
}

void AccountController::shareApp(int x, int y, int width, int height)
{
    if (m_model)
        detach(QStringLiteral("shareApp"), qx::shareApp(*m_model, QRect(x, y, width, height)));
}

void AccountController::rateApp()
{
    if (m_model)
        detach(QStringLiteral("rateApp"), qx::rateApp(*m_model));
}

void AccountController::openPrivacyPolicy() { detach(QStringLiteral("privacy_policy"), privacy_policy()); }
void AccountController::openTermsOfService() { detach(QStringLiteral("terms_of_service"), terms_of_service()); }
void AccountController::openFeedbackMail() { detach(QStringLiteral("openFeedbackMail"), qx::openFeedbackMail()); }

} // namespace qx
