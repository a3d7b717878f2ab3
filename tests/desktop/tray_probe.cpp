/*
 * Plays the part of a panel for one tray item: it fetches the item's state and menu over D-Bus and
 * sends back clicks. The constructor splits the registered name into bus name and object path.
 * Then read() asks for the item's properties, and with the menu path found there for the layout,
 * decoding both into a TrayItemView. That menu path is kept for the menu clicks, so a successful
 * read() has to come before them, while activate() needs only the item's own path.
 */
#include "tray_probe.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QSize>
#include <QTest>

namespace qx::test {

namespace {
constexpr int kCallTimeoutMs = 5000;
constexpr auto kItemInterface = "org.kde.StatusNotifierItem";
constexpr auto kMenuInterface = "com.canonical.dbusmenu";

// Spins the event loop while waiting, so an item living in this thread can still answer. The wait
// lasts a second longer than the call's own timeout, which lets D-Bus deliver its timeout error
// first.
QDBusMessage callAndWait(const QDBusConnection &bus, const QDBusMessage &call)
{
    QDBusPendingCall pending = bus.asyncCall(call, kCallTimeoutMs);
    (void)QTest::qWaitFor([&] { return pending.isFinished(); }, kCallTimeoutMs + 1000);
    return pending.reply();
}

// The ": " keeps the result non-empty for anything but a proper reply, even one without error name
// or message.
QString errorOf(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

// Compares by area, so 48 x 48 (2304) beats 22 x 22 (484), and the first of equals stays. The
// array is read to its end, which leaves `arg` at the field after it. An empty array gives an
// invalid size and leaves `pixels` untouched.
QSize largestPixmap(const QDBusArgument &arg, QByteArray *pixels = nullptr)
{
    QSize largest;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0;
        int h = 0;
        QByteArray data;
        arg.beginStructure();
        arg >> w >> h >> data;
        arg.endStructure();
        if (w * h > largest.width() * largest.height()) {
            largest = QSize(w, h);
            if (pixels)
                *pixels = data;
        }
    }
    arg.endArray();
    return largest;
}

// Each child comes wrapped in a variant holding the same structure, hence the recursion. Fields
// must be taken in wire order: id, properties, children.
TrayMenuEntry readEntry(const QDBusArgument &arg)
{
    TrayMenuEntry entry;
    arg.beginStructure();
    arg >> entry.id >> entry.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        entry.children.append(readEntry(child.variant().value<QDBusArgument>()));
    }
    arg.endArray();
    arg.endStructure();
    return entry;
}
} // namespace

// Searches the top level only; the pointer goes into `menu` and lasts no longer than that list
// stays unchanged.
const TrayMenuEntry *TrayItemView::entry(const QString &label) const
{
    for (const TrayMenuEntry &e : menu)
        if (e.label() == label)
            return &e;
    return nullptr;
}

QString TrayItemView::dump() const
{
    QStringList lines{QStringLiteral("item status: ") + status,
                      QStringLiteral("tooltip title: ")
                          + QString(toolTipTitle).replace(QLatin1Char('\n'), QLatin1String(" / ")),
                      QStringLiteral("tooltip text: ") + toolTipText,
                      QStringLiteral("icon: %1 x %2 px").arg(iconSize.width()).arg(iconSize.height()),
                      QStringLiteral("menu at ") + menuPath + QLatin1Char(':')};
    for (const TrayMenuEntry &e : menu)
        lines << (e.isSeparator() ? QStringLiteral("  [%1] ----------").arg(e.id)
                                  : QStringLiteral("  [%1] %2%3")
                                        .arg(e.id)
                                        .arg(e.label(), e.enabled() ? QString() : QStringLiteral(" (disabled)")));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TrayProbe::TrayProbe(QDBusConnection bus, QString service)
    : m_bus(std::move(bus))
    , m_service(std::move(service))
{
    // ":1.7/org/item" gives the service ":1.7" and the path "/org/item"; without a slash the
    // default path stays.
    const int slash = m_service.indexOf(QLatin1Char('/'));
    if (slash > 0) { // "<bus name>/<path>"
        m_path = m_service.mid(slash);
        m_service.truncate(slash);
    }
}

QString TrayProbe::read(TrayItemView *view)
{
    QDBusMessage getAll = QDBusMessage::createMethodCall(
        m_service, m_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    getAll.setArguments({QLatin1String(kItemInterface)});
    const QDBusMessage props = callAndWait(m_bus, getAll);
    if (const QString error = errorOf(props); !error.isEmpty())
        return error;
    const QVariantMap map = qdbus_cast<QVariantMap>(props.arguments().value(0));
    view->status = map.value(QStringLiteral("Status")).toString();
    view->menuPath = map.value(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    view->iconSize = largestPixmap(map.value(QStringLiteral("IconPixmap")).value<QDBusArgument>(), &view->iconData);
    const QDBusArgument tip = map.value(QStringLiteral("ToolTip")).value<QDBusArgument>();
    QString tipIcon;
    tip.beginStructure();
    // The stream has no skipping: the icon name and pixmaps must be read to reach the title and
    // text.
    tip >> tipIcon;
    (void)largestPixmap(tip);
    tip >> view->toolTipTitle >> view->toolTipText;
    tip.endStructure();
    if (view->menuPath.isEmpty())
        return QStringLiteral("the item names no menu");
    m_menuPath = view->menuPath;

    QDBusMessage layout = QDBusMessage::createMethodCall(m_service, view->menuPath, QLatin1String(kMenuInterface),
                                                         QStringLiteral("GetLayout"));
    // From the root (0), at every depth (-1), with all properties (empty list).
    layout.setArguments({0, -1, QStringList()});
    const QDBusMessage reply = callAndWait(m_bus, layout);
    if (const QString error = errorOf(reply); !error.isEmpty())
        return error;
    // Argument 0 is the layout's revision; of the root only the children are kept.
    view->menu = readEntry(reply.arguments().value(1).value<QDBusArgument>()).children;
    return {};
}

namespace {
QDBusMessage clickEvent(const QString &service, const QString &menuPath, int entryId)
{
    QDBusMessage event =
        QDBusMessage::createMethodCall(service, menuPath, QLatin1String(kMenuInterface), QStringLiteral("Event"));
    // The argument types make up the call's signature: the data must travel as a variant and the
    // timestamp as unsigned.
    event.setArguments({entryId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    return event;
}
} // namespace

QString TrayProbe::click(int entryId) const
{
    return errorOf(callAndWait(m_bus, clickEvent(m_service, m_menuPath, entryId)));
}

void TrayProbe::clickAndGo(int entryId) const
{
    QDBusMessage event = clickEvent(m_service, m_menuPath, entryId);
    event.setAutoStartService(false);
    m_bus.send(event);
}

QString TrayProbe::activate() const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, m_path, QLatin1String(kItemInterface), QStringLiteral("Activate"));
    call.setArguments({0, 0});
    return errorOf(callAndWait(m_bus, call));
}

} // namespace qx::test
