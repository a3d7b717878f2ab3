// The home skins' frame: tabs, the body's report, sharing and the profile
// title, and how the cards follow the model. The cards themselves live in
// home_page_texts.cpp, home_running.cpp, home_servers.cpp and home_quota.cpp.
#include "home_controller.h"
#include "home_controller_parts.h"
#include "server_rows_model.h"

#include "app_controller.h"
#include "dialog_host.h"
#include "model/account_controller.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "platform/analytics.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace qx {

namespace {
// Connects the home skins to the model: finds which model and account actions to use, follows the
// model's signals and passes them on as property notifications for QML. follow is the centre of
// it; it runs from the constructor when a model is given, or later through
// AppController::whenModel for the shared instance. Model and account may still be absent when a
// method is called, so the methods check before they act. Application ids with one of these
// endings get the layout without a bottom bar.
constexpr auto kSinglePageSuffixes = {"driskelvpn", "_bellothvpn"};
}

// The row model is created before follow runs, since follow reloads it at once. The callback
// receives the account status along with the node, so making a row does not fetch the status
// again.
HomeController::HomeController(DataModel *model, AccountController *account, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_account(account)
    , m_serverRows(new ServerRowsModel(
          [this](const Node &node, const AccountStatus &status) {
              NodeView v = nodeView(node);
              v.usable = status.allowsNode(node);
              return v;
          },
          this))
{
    if (m_model)
        follow(m_model);
}

HomeController *HomeController::create(QQmlEngine *, QJSEngine *)
{
    // One controller serves every engine in the process; the application object is its parent.
    static auto *controller = [] {
        auto *c = new HomeController(nullptr, nullptr, QCoreApplication::instance());
        AppController::whenModel(c, [c](DataModel *model) { c->follow(model); });
        return c;
    }();
    // Without this the QML engine could take ownership and delete an object that the static
    // pointer still refers to.
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

DataModel *HomeController::model() const { return m_model ? m_model : AppController::instance()->model(); }

AccountController *HomeController::account() const { return m_account ? m_account : DialogHost::instance()->account(); }

void HomeController::follow(DataModel *model)
{
    // A second call with the same model would connect the signals twice.
    if (m_followed == model)
        return;
    // m_followed is a QPointer, so it is null here if the earlier model has been destroyed.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = model;
    connect(model, &DataModel::listenersNotified, this, [this, model] {
        // The rows are reloaded before the signals go out, so handlers of those signals find the
        // new list.
        m_serverRows->reload(model);
        Q_EMIT cardsChanged();
        Q_EMIT connectionChanged();
        Q_EMIT tabIndexChanged();
    });
    connect(&model->connection(), &ConnectionController::stateChanged, this, &HomeController::connectionChanged);
    connect(&model->nodes(), &NodeSelection::selectionChanged, this, &HomeController::connectionChanged);
    // Bindings may have been evaluated before there was a model; this first round makes them read
    // again.
    m_serverRows->reload(model);
    Q_EMIT cardsChanged();
    Q_EMIT connectionChanged();
}

// ---- the frame ---------------------------------------------------------------

bool HomeController::singlePage() const
{
    const auto &id = globals().packageInfo.packageName;
    for (const char *suffix : kSinglePageSuffixes)
        if (id.endsWith(QLatin1String(suffix)))
            return true;
    return false;
}

int HomeController::tabIndex() const { return model() ? model()->currentTabIndex() : 0; }

bool HomeController::selectTab(int index)
{
    // Tapping the tab already shown returns false and emits nothing.
    if (!model() || model()->currentTabIndex() == index)
        return false;
    model()->setCurrentTabIndex(index);
    Q_EMIT tabIndexChanged();
    return true;
}

void HomeController::bodyBuilt()
{
    auto *m = model();
    if (!m || !account())
        return;
    account()->authCheck();
    // The sign-in check above runs in both layouts; the screen report is for the tabbed layout and
    // needs an observer.
    if (singlePage() || !m->analyticsObserver())
        return;
    if (m->currentTabIndex() == 0)
        m->analyticsObserver()->setCurrentScreen(QStringLiteral("Main Page"), QStringLiteral("PageMain"));
    else
        m->analyticsObserver()->setCurrentScreen(QStringLiteral("Setting Page"), QStringLiteral("PageSetting"));
}

void HomeController::share(int x, int y, int width, int height)
{
    if (account())
        account()->shareApp(x, y, width, height);
}

QString HomeController::profileTitle() const { return globals().packageInfo.appName + QStringLiteral(" Profile"); }

// exchange returns the old flag and stores false, so the first call gets true and later ones
// false. The strip has its own flag, so neither entrance uses up the other's.
bool HomeController::takeFirstPageEntrance() { return std::exchange(m_firstPage, false); }
bool HomeController::takeFirstStripEntrance() { return std::exchange(m_firstStrip, false); }

} // namespace qx
