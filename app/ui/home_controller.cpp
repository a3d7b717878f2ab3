// The fitness skin's frame: tabs, the body's report, sharing and the profile
// title. The home page cards live in home_page_texts.cpp, home_running.cpp,
// home_servers.cpp and home_quota.cpp.
#include "home_controller.h"
#include "home_controller_parts.h"

#include "app_controller.h"
#include "logger/logger.h"
#include "model/account_controller.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/task_group.h"
#include "platform/analytics.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace qx {

namespace home {

void guarded(QString label, QCoro::Task<> task, QPointer<DataModel> notifyAfter)
{
    detach(std::move(label), [](QCoro::Task<> inner, QPointer<DataModel> model) -> QCoro::Task<> {
        co_await std::move(inner);
        if (model)
            model->notifyListeners();
    }(std::move(task), std::move(notifyAfter)));
}

} // namespace home

HomeController::HomeController(DataModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

HomeController *HomeController::create(QQmlEngine *, QJSEngine *)
{
    static auto *controller = new HomeController(nullptr, QCoreApplication::instance());
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

DataModel *HomeController::model() const { return m_model ? m_model : AppController::instance()->model(); }

AccountController *HomeController::account()
{
    if (m_accountModel != model()) {
        delete m_account;
        m_accountModel = model();
        m_account = new AccountController(m_accountModel, this);
    }
    return m_account;
}

// ---- the frame ---------------------------------------------------------------

bool HomeController::singlePage() const
{
    const auto &id = globals().packageInfo.packageName;
    return id.endsWith(QLatin1String("driskelvpn")) || id.endsWith(QLatin1String("_bellothvpn"));
}

int HomeController::tabIndex() const { return model() ? model()->currentTabIndex() : 0; }

bool HomeController::selectTab(int index)
{
    if (!model() || model()->currentTabIndex() == index)
        return false;
    model()->setCurrentTabIndex(index);
    return true;
}

void HomeController::bodyBuilt()
{
    auto *m = model();
    if (!m)
        return;
    account()->authCheck();
    if (singlePage() || !m->analyticsObserver())
        return;
    if (m->currentTabIndex() == 0)
        m->analyticsObserver()->setCurrentScreen(QStringLiteral("Main Page"), QStringLiteral("PageMain"));
    else
        m->analyticsObserver()->setCurrentScreen(QStringLiteral("Setting Page"), QStringLiteral("PageSetting"));
}

void HomeController::share(int x, int y, int width, int height) { account()->shareApp(x, y, width, height); }

QString HomeController::profileTitle() const { return globals().packageInfo.appName + QStringLiteral(" Profile"); }

bool HomeController::takeFirstPageEntrance() { return std::exchange(m_firstPage, false); }
bool HomeController::takeFirstStripEntrance() { return std::exchange(m_firstStrip, false); }

} // namespace qx
