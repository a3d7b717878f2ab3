/*
 * Runs the real application window for a test and works it through synthetic mouse and key events.
 * start() brings up the service, the settings file, the engine and the controller in that order,
 * and the later steps rely on the window, service and model it leaves behind. Names are looked up
 * afresh through find(), and waiting goes through QTest::qWaitFor, which keeps the event loop
 * running so that the application moves on meanwhile. Failures come back as false, null or an
 * empty string, often with a warning, and start() leaves its reason in m_error. The message
 * handler and its list of warnings are shared by the whole process.
 */
#include "ui_app.h"
#include "ui_selectors.h"

#include "await_task.h"

#include "app_controller.h"
#include "desktop_services.h"
#include "startup.h"

#include "l10n/localizations.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/flavours.h"
#include "platform/seams.h"
#include "zephyx_vpn_linux.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Names the statically linked plugin so that the linker keeps it. The macro has to stand outside
// any namespace.
Q_IMPORT_QML_PLUGIN(QuarnixPlugin)

namespace qx::test {

namespace {

// An item counts as visible when its ancestors are visible too, but the opacity tested is its own,
// not multiplied with theirs.
bool isShown(QObject *o)
{
    if (auto *item = qobject_cast<QQuickItem *>(o))
        return item->window() && item->isVisible() && item->opacity() > 0;
    // A popup: only its own "visible" says whether it is open.
    return o->inherits("QQuickPopup") && o->property("visible").toBool();
}

// Walks the visual tree, parent before children, so an outer match comes ahead of one nested in
// it.
void collect(QQuickItem *item, const QString &name, QList<QObject *> *out)
{
    if (item->objectName() == name)
        out->append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, name, out);
}

// An item as scope is searched through its own visual subtree, itself included. For another scope,
// the window or a popup, the walk covers the window's whole content.
QObject *findIn(QObject *scope, QQuickWindow *window, const QString &name)
{
    QList<QObject *> found;
    if (auto *item = qobject_cast<QQuickItem *>(scope))
        collect(item, name, &found);
    else
        collect(window->contentItem(), name, &found);
    // Popups are no items; they hang in the object tree of their creator.
    const auto objects = scope->findChildren<QObject *>(name);
    // The object tree can hold items the visual walk has already found; skipping them keeps that
    // walk's order.
    for (QObject *o : objects)
        if (!found.contains(o))
            found.append(o);
    // Several objects may carry the name, so a hidden one is passed over in favour of the first
    // that is shown.
    for (QObject *o : std::as_const(found))
        if (isShown(o))
            return o;
    return nullptr;
}

// Scrolls the flickables around `item` until its middle is inside them.
void bringIntoView(QQuickItem *item)
{
    // Goes from the innermost flickable outwards and maps the item anew at each, since an inner
    // scroll has already moved it.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        const QPointF mid = item->mapToItem(p, QPointF(item->width() / 2, item->height() / 2));
        if (mid.y() >= 0 && mid.y() <= p->height())
            continue;
        const qreal contentY = p->property("contentY").toReal();
        // Puts the item's middle at half the flickable's height: with contentY 100, height 400 and
        // the middle at 700, contentY becomes 600 and the middle lands at 200.
        p->setProperty("contentY", contentY + mid.y() - p->height() / 2);
    }
}

} // namespace

namespace {
// Kept at file level because a Qt message handler is a plain function with no object to hold its
// state.
QStringList g_qmlWarnings;
QtMessageHandler g_previousHandler = nullptr;

void recordQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Warnings and worse are kept when their text names the application's own QML; everything is
    // passed on below.
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QStringLiteral("qrc:/Quarnix/")))
        g_qmlWarnings << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

// The flavour is set before start() loads any QML, and the destructor puts the default one back.
UiApp::UiApp(const QString &flavourId) { installFlavour(QLatin1String(kVendorPrefix) + flavourId); }

// Hands over the list and leaves it empty, so a test's cleanup doesn't see what an earlier test
// was already told.
QStringList UiApp::takeQmlWarnings() { return std::exchange(g_qmlWarnings, {}); }

UiApp::~UiApp()
{
    // Put the previous handler back unless someone replaced ours meanwhile.
    if (const QtMessageHandler current = qInstallMessageHandler(g_previousHandler); current != recordQmlWarnings)
        qInstallMessageHandler(current);
    // The QML goes first, while the service still runs and the flavour is still installed.
    m_engine.reset();
    if (m_service)
        m_service->stop();
    installFlavour(QString::fromLatin1(kDefaultApplicationId));
}

// A failing step returns at once without undoing the earlier ones; the destructor takes them down.
bool UiApp::start(Start order)
{
    // Installed here, after the test runner has installed its own, which
    // still gets every message.
    g_previousHandler = qInstallMessageHandler(recordQmlWarnings);
    m_service = std::make_unique<ServiceProcess>(true);
    if (!m_service->isReady()) {
        m_error = m_service->errorString();
        return false;
    }
    // Every run starts from a first start: no preferences from an earlier run.
    QDir(seams::dataDir()).removeRecursively();
    // The client's build settings point at this service and trust its CA.
    QDir().mkpath(seams::configDir());
    QFile settings(seams::configDir() + QStringLiteral("/build-settings.json"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = settings.errorString();
        return false;
    }
    settings.write(QJsonDocument(QJsonObject{{QStringLiteral("service_host"), m_service->apiHost()},
                                             {QStringLiteral("service_ca_file"), m_service->caFile()}})
                       .toJson());
    // Closing flushes the settings to disk before the client is loaded.
    settings.close();

    // The window runs as on a Linux desktop: the note ends with its hint.
    m_vpn->setupHintAnswer = QString::fromLatin1(zephyx::ZephyxVpnLinuxPlugin::kSetupHint);
    l10n::install(startup::systemLocaleName());
    startup::setUpFonts();
    startup::chooseRenderer();
    // Qt wants the style chosen before any QML that imports Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    registerDesktopServices();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->load(QUrl(QStringLiteral("qrc:/Quarnix/qml/Main.qml")));
    // load() returns nothing; a file that failed to load shows as an empty list of root objects.
    if (m_engine->rootObjects().isEmpty()) {
        m_error = QStringLiteral("Main.qml did not load");
        return false;
    }
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    startup::placeWindow(m_window);
    if (onWindow)
        onWindow(m_window);
    // The spy must exist before the controller starts, or a signal sent during start() would be
    // missed.
    QSignalSpy ready(AppController::instance(), &AppController::homeReady);
    if (order == Start::BeforeShown)
        AppController::instance()->start({m_vpn, nullptr, m_window});
    if (!QTest::qWaitForWindowExposed(m_window)) {
        m_error = QStringLiteral("the window was not exposed");
        return false;
    }
    if (order == Start::AfterShown) {
        // The start view is made only when the start data is not there yet:
        // it must come up before the start goes on.
        if (!waitShown(ui::kStartView)) {
            m_error = QStringLiteral("the start view was not shown");
            return false;
        }
        screenshot(QStringLiteral("start-view"));
        AppController::instance()->start({m_vpn, nullptr, m_window});
    }
    // wait() takes notice of new signals alone, so one that came while the window was being
    // exposed is checked for first.
    if (ready.isEmpty() && !ready.wait(kStepTimeoutMs)) {
        m_error = QStringLiteral("the home skin was not shown");
        return false;
    }
    return true;
}

bool UiApp::signIn(const QString &email, const QString &password)
{
    if (!waitShown(ui::kAuthSheet) || !type(ui::kAuthEmail, email) || !type(ui::kAuthPassword, password))
        return false;
    // A tap toggles the box, so it is left alone when already checked.
    if (!find(ui::kAuthAgree)->property("checked").toBool() && !click(ui::kAuthAgree))
        return false;
    if (!click(ui::kAuthSubmit) || !waitGone(ui::kAuthSheet))
        return false;
    // The sheet being gone doesn't prove that the user record has arrived, so the model is asked
    // for the email as well.
    const bool ok = QTest::qWaitFor(
        [&] {
            DataModel *model = AppController::instance()->model();
            return model && model->userInfo().value(QStringLiteral("email")).toString() == email;
        },
        kStepTimeoutMs);
    if (!ok)
        qWarning().noquote() << "the model never held the user record of" << email;
    return ok;
}

bool UiApp::tunnelGoes(zephyx::ZephyxVpnState state)
{
    // The state is stored before it is streamed, so a listener that reads it back finds the new
    // one.
    m_vpn->current = state;
    m_vpn->stream.add(state);
    return QTest::qWaitFor([&] { return AppController::instance()->model()->zephyxVpnState() == state; },
                           kStepTimeoutMs);
}

// A name may be a path: "a/b" finds the first shown "a", then "b" with that as scope. There is no
// going back to another "a" when "b" isn't found.
QObject *UiApp::find(const QString &name) const
{
    if (!m_window)
        return nullptr;
    QObject *scope = m_window;
    const QStringList parts = name.split(QLatin1Char('/'));
    QObject *found = nullptr;
    for (const QString &part : parts) {
        found = findIn(scope, m_window, part);
        if (!found)
            return nullptr;
        scope = found;
    }
    return found;
}

bool UiApp::waitShown(const QString &name, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return find(name) != nullptr; }, timeoutMs);
}

// Also true at once for something that has not appeared yet, so wait for it to be shown first.
bool UiApp::waitGone(const QString &name, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return find(name) == nullptr; }, timeoutMs);
}

QString UiApp::text(const QString &name) const
{
    QObject *o = find(name);
    return o ? o->property("text").toString() : QString();
}

// An item that isn't shown reads as "", so waiting for an empty text succeeds without it.
bool UiApp::waitText(const QString &name, const QString &expected, int timeoutMs) const
{
    const bool ok = QTest::qWaitFor([&] { return text(name) == expected; }, timeoutMs);
    if (!ok)
        qWarning().noquote() << name << "shows" << text(name) << "instead of" << expected;
    return ok;
}

bool UiApp::waitTextContains(const QString &name, const QString &part, int timeoutMs) const
{
    const bool ok = QTest::qWaitFor([&] { return text(name).contains(part); }, timeoutMs);
    if (!ok)
        qWarning().noquote() << name << "shows" << text(name) << "without" << part;
    return ok;
}

bool UiApp::click(const QString &name)
{
    QQuickItem *target = nullptr;
    const bool ready = QTest::qWaitFor(
        [&] {
            // item() gives null for a popup, so a tap needs the name of an item.
            target = item(name);
            return target && target->isEnabled();
        },
        kStepTimeoutMs);
    if (!ready) {
        qWarning().noquote() << "cannot tap" << name;
        return false;
    }
    // Popups and pages slide in: tap once the item has come to rest inside
    // the window. A notification of the model may rebuild the page meanwhile,
    // and a rebuilt list starts at its top: the item is brought into view
    // again each time.
    QPointF mid;
    const bool still = QTest::qWaitFor(
        [&] {
            QQuickItem *now = item(name);
            if (!now)
                return false;
            bringIntoView(now);
            const QPointF before = mid;
            mid = now->mapToScene(QPointF(now->width() / 2, now->height() / 2));
            QTest::qWait(30);
            // Compares with the middle measured one pass earlier: 300, 320, 320 ends on the third
            // pass. The item pointer isn't used after the wait, which may have let a rebuild
            // delete it.
            return mid == before && QRectF(0, 0, m_window->width(), m_window->height()).contains(mid);
        },
        kStepTimeoutMs);
    if (!still) {
        qWarning().noquote() << name << "does not come to rest inside the window";
        return false;
    }
    // True means that the click was sent, not that it had an effect.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, mid.toPoint());
    return true;
}

bool UiApp::type(const QString &name, const QString &text)
{
    if (!waitShown(name))
        return false;
    QQuickItem *field = item(name);
    field->forceActiveFocus();
    // With the old text selected, the first key typed replaces it.
    QMetaObject::invokeMethod(field, "selectAll");
    // Empty text has no first key to replace the selection, so it is deleted here.
    if (text.isEmpty())
        QTest::keyClick(m_window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
    // Characters outside Latin-1 can't be sent by toLatin1(); this comparison reports them, as it
    // does input the field refused or changed.
    return field->property("text").toString() == text;
}

QJsonObject UiApp::control(const QByteArray &method, const QString &path, const QJsonObject &body)
{
    // A reply that is not a JSON object comes back as an empty one.
    return m_service->control(method, path, body).object();
}

void UiApp::createAccount(const QString &email, const QString &password, const QJsonObject &extra)
{
    QJsonObject body = extra;
    // Inserted after the extra fields, so these two win over the same keys there.
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    control("POST", QStringLiteral("/control/accounts"), body);
}

QString UiApp::mailedPin(const QString &email, int nth)
{
    QString pin;
    // An empty PIN tells the caller that no such mail came.
    [[maybe_unused]] const bool mailed = QTest::qWaitFor(
        [&] {
            // The outbox is fetched again at each poll, so counting starts over. Mails to others
            // don't count: with nth 2 and mails to a, b, a, the PIN for a is the third mail's.
            int seen = 0;
            const QJsonArray mails =
                control("GET", QStringLiteral("/control/outbox")).value(QStringLiteral("mails")).toArray();
            for (const QJsonValue &m : mails)
                if (m.toObject().value(QStringLiteral("to")).toString() == email && ++seen == nth)
                    pin = m.toObject().value(QStringLiteral("pin")).toString();
            return !pin.isEmpty();
        },
        kStepTimeoutMs);
    return pin;
}

bool UiApp::setTraffic(const QString &email, double monthBytes, double dayBytes, double monthLimit, double dayLimit)
{
    control("POST", QStringLiteral("/control/accounts/") + email + QStringLiteral("/traffic"),
            {{QStringLiteral("month_bytes"), monthBytes},
             {QStringLiteral("day_bytes"), dayBytes},
             {QStringLiteral("month_limit"), monthLimit},
             {QStringLiteral("day_limit"), dayLimit}});
    DataModel *model = AppController::instance()->model();
    try {
        await(model->update_userInfo(true));
    } catch (const std::exception &e) {
        qWarning() << "user record fetch failed:" << e.what();
        return false;
    }
    // Sent after the fetch, so that the screens are rebuilt with the new figures. Items found
    // earlier may be gone afterwards.
    model->notifyListeners();
    return true;
}

void UiApp::screenshot(const QString &name) const
{
    const QString dir = qEnvironmentVariable("QUARNIX_SCREENSHOT_DIR");
    // Without the variable the call returns at once, so no test may lean on the wait below.
    if (dir.isEmpty() || !m_window)
        return;
    // Let motions settle and the scene draw before the picture.
    QTest::qWait(700);
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!m_window->grabWindow().save(file))
        qWarning() << "cannot write" << file;
}

} // namespace qx::test
