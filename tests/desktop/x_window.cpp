/*
 * Closes another process's window by talking to the X server over a connection of its own. It
 * looks among the root window's children for a viewable one whose _NET_WM_PID property equals the
 * pid, sends that window a close message and polls until it is no longer viewable. Replies from
 * xcb are heap blocks owned by the caller, hence the free after every lookup.
 */
#include "x_window.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace qx::test {

namespace {
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

bool isMapped(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    // A destroyed window gives no reply and so counts as unmapped, which lets the closing wait end
    // either way.
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return mapped;
}

// The mapped top-level window that names `pid` as its process, or none.
xcb_window_t mappedWindowOf(xcb_connection_t *c, xcb_window_t root, xcb_atom_t pidAtom, qint64 pid)
{
    xcb_window_t found = XCB_WINDOW_NONE;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_property_reply_t *property =
            xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        // A window without the property answers with length 0; the 4-byte test keeps the value
        // from being read then.
        if (property && xcb_get_property_value_length(property) == 4
            && *static_cast<const uint32_t *>(xcb_get_property_value(property)) == uint32_t(pid)
            && isMapped(c, children[i]))
            found = children[i];
        std::free(property);
    }
    std::free(tree);
    return found;
}
} // namespace

QString closeWindowOf(qint64 pid, int timeoutMs)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, and it must be released too, so the
    // guard comes before the error check.
    const auto disconnect = qScopeGuard([c] { xcb_disconnect(c); });
    if (xcb_connection_has_error(c))
        return QStringLiteral("no X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    // One deadline covers both waits: a window found after 4000 of 10000 ms leaves 6000 ms for the
    // closing.
    const QDeadlineTimer deadline(timeoutMs);
    xcb_window_t window = XCB_WINDOW_NONE;
    while ((window = mappedWindowOf(c, root, pidAtom, pid)) == XCB_WINDOW_NONE) {
        if (deadline.hasExpired())
            return QStringLiteral("process %1 shows no window").arg(pid);
        QTest::qWait(50);
    }

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask delivers the message to the client that created the window.
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    while (isMapped(c, window)) {
        if (deadline.hasExpired())
            return QStringLiteral("the window of process %1 stays shown after its close").arg(pid);
        QTest::qWait(50);
    }
    return {};
}

} // namespace qx::test
