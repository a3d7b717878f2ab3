// The ZephyxVpnExample skin's frame: how it follows the model, the window's
// height, and the taps that hand over to the account and engagement actions.
// The texts live in example_texts.cpp, the server picker in example_picker.cpp.
#include "example_controller.h"

#include "app_controller.h"
#include "dialog_host.h"
#include "model/account_controller.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/engagement.h"
#include "platform/task_group.h"
#include "platform/url_launcher.h"
#include "skin_fonts.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace qx {

// Several sources of change are merged into changed(), on which QML reads the page's properties
// again, and taps are passed on to the model or the account actions. A model given here is
// followed at once; the instance from create() starts without one and follows the application's
// model when it arrives. Model and account are looked up at each use, so a tap that comes before
// they exist hands nothing over.
ExampleController::ExampleController(DataModel *model, AccountController *account, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_account(account)
{
    if (m_model)
        follow(m_model);
}

ExampleController *ExampleController::create(QQmlEngine *, QJSEngine *)
{
    // The static runs its initialiser once, so later calls return the same controller, also for
    // another engine.
    static auto *controller = [] {
        // The client added them at start; a bare engine (tests) has not.
        skinFonts::add(skinFonts::filesOf(HomeSkin::ZephyxVpnExample));
        auto *c = new ExampleController(nullptr, nullptr, QCoreApplication::instance());
        AppController::whenModel(c, [c](DataModel *model) { c->follow(model); });
        return c;
    }();
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

DataModel *ExampleController::model() const { return m_model ? m_model : AppController::instance()->model(); }

AccountController *ExampleController::account() const
{
    return m_account ? m_account : DialogHost::instance()->account();
}

void ExampleController::follow(DataModel *model)
{
    // Following the same model twice would double the connections, and each change would then be
    // signalled twice.
    if (m_followed == model)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = model;
    connect(model, &DataModel::listenersNotified, this, &ExampleController::changed);
    connect(&model->connection(), &ConnectionController::stateChanged, this, &ExampleController::changed);
    connect(&model->nodes(), &NodeSelection::selectionChanged, this, &ExampleController::changed);
    Q_EMIT changed();
}

void ExampleController::setScreenHeight(double height)
{
    // Heights of zero or less would collapse the sizes and are ignored. At a height of 720,
    // screenAwareSize(40) gives 40 * 720 / 640 = 45.
    if (height <= 0 || qFuzzyCompare(height, m_screenHeight))
        return;
    m_screenHeight = height;
    Q_EMIT screenChanged();
    // The gaps in body() are computed from the height, so they must be read again too.
    Q_EMIT changed();
}

QString ExampleController::title() const
{
    // A copy, because remove() edits in place and the global name must stay whole.
    QString name = globals().packageInfo.appName;
    return name.remove(QStringLiteral("Zub "));
}

void ExampleController::setDrawerOpen(bool open)
{
    if (m_drawerOpen == open)
        return;
    m_drawerOpen = open;
    Q_EMIT drawerOpenChanged();
}

// ---- taps ----------------------------------------------------------------------

void ExampleController::bodyBuilt()
{
    if (model() && account())
        account()->authCheck();
}

void ExampleController::toggleVpn()
{
    if (auto *m = model())
        detach(QStringLiteral("toggleVpn"), m->connection().toggleVpn());
}

void ExampleController::share(int x, int y, int width, int height)
{
    if (account())
        account()->shareApp(x, y, width, height);
}

void ExampleController::referCode()
{
    // The drawer closes even if there is no account to act on.
    setDrawerOpen(false);
    if (account())
        account()->referCode();
}

void ExampleController::rate()
{
    if (auto *m = model()) {
        const QString url = appStoreUrl(*m);
        // The coroutine takes the address as a parameter and captures nothing: the lambda is a
        // temporary and is gone after this statement, while parameters live on in the coroutine's
        // frame.
        if (!url.isEmpty())
            detach(QStringLiteral("launch store page"),
                   [](QString address) -> QCoro::Task<> { co_await urlLauncher().launch(std::move(address)); }(url));
    }
}

void ExampleController::signInOrOut()
{
    setDrawerOpen(false);
    if (account())
        account()->loginlogout();
}

void ExampleController::deleteAccount()
{
    if (account())
        account()->deleteAccount();
}

} // namespace qx
