/*
 * Keeps the listeners of a state stream and delivers states to them through the event loop. A
 * Subscription finds its listener again by id, and the hooks for the first and last listener let a
 * backend watch the tunnel just while someone listens.
 */
#include "zephyx_vpn_platform_interface.h"

#include <QMetaObject>
#include <QPointer>

namespace zephyx {

StateStream::Subscription &StateStream::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // Without this the old listener would stay registered with no handle left to remove it.
        cancel();
        m_stream = other.m_stream;
        m_id = other.m_id;
        other.m_stream = nullptr;
        other.m_id = 0;
    }
    return *this;
}

void StateStream::Subscription::cancel()
{
    if (StateStream *s = m_stream.data()) {
        // Cleared before remove(), so a second cancel() does nothing, even one made from the
        // onLastListenerGone hook.
        m_stream = nullptr;
        s->remove(m_id);
    }
}

StateStream::Subscription StateStream::listen(Listener listener)
{
    // Taken before the insertion, after which the list is no longer empty.
    const bool first = m_listeners.empty();
    Subscription sub;
    sub.m_stream = this;
    sub.m_id = m_nextId++;
    m_listeners.emplace_back(sub.m_id, std::move(listener));
    if (first && onFirstListener)
        onFirstListener();
    return sub;
}

void StateStream::remove(quint64 id)
{
    std::erase_if(m_listeners, [id](const auto &p) { return p.first == id; });
    if (m_listeners.empty() && onLastListenerGone)
        onLastListenerGone();
}

void StateStream::add(ZephyxVpnState state)
{
    QPointer<StateStream> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, state] {
            if (!self)
                return;
            // Copy: a listener may cancel or subscribe while being called.
            const auto listeners = self->m_listeners;
            for (const auto &[id, fn] : listeners)
                fn(state);
        },
        Qt::QueuedConnection);
}

} // namespace zephyx
