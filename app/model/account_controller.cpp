// The screens' entry to the account and engagement actions.
#include "account_controller.h"

#include "account_actions.h"
#include "auth_sheet.h"
#include "data_model.h"
#include "engagement.h"

namespace qx {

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
    if (m_model)
        qx::authCheck(*m_model, routeName);
}

void AccountController::loginlogout()
{
    if (m_model)
        qx::loginlogout(*m_model);
}

void AccountController::deleteAccount()
{
    if (m_model)
        qx::deleteAccount(*m_model);
}

void AccountController::referCode()
{
    if (m_model)
        qx::referCode(*m_model);
}

void AccountController::shareApp(int x, int y, int width, int height)
{
    if (m_model)
        qx::shareApp(*m_model, QRect(x, y, width, height));
}

void AccountController::rateApp()
{
    if (m_model)
        qx::rateApp(*m_model);
}

void AccountController::openPrivacyPolicy() { privacy_policy(); }
void AccountController::openTermsOfService() { terms_of_service(); }
void AccountController::openFeedbackMail() { qx::openFeedbackMail(); }

} // namespace qx
