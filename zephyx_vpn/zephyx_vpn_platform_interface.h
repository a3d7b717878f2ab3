#pragma once

#include "state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zephyx {

// Named arguments of connectIkev2EAP. Optional ones that are not given are
// absent, not empty.
struct ConnectArgs {
    QString server;
    QString username;
    QString password;
    QString name;
    std::optional<QString> port;
    std::optional<QString> remoteid;
    std::optional<QString> certificate;
};

// Thrown by connectIkev2EAP when the system offers no way at all to bring
// up a tunnel (on Linux: NetworkManager does not answer). what() is a plain
// sentence for the user.
class TunnelUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A broadcast stream of tunnel states. Each listen() returns a handle; the
// listener stays subscribed while the handle lives. The owner learns when the
// first listener arrives and when the last one leaves. A handle may outlive
// its stream; it then holds nothing.
class StateStream : public QObject {
    Q_OBJECT
public:
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { cancel(); }
        Subscription(Subscription &&other) noexcept { *this = std::move(other); }
        Subscription &operator=(Subscription &&other) noexcept;
        void cancel();
        bool active() const { return m_stream != nullptr; }

    private:
        friend class StateStream;
        QPointer<StateStream> m_stream;
        quint64 m_id = 0;
    };

    using Listener = std::function<void(ZephyxVpnState)>;
    std::function<void()> onFirstListener;
    std::function<void()> onLastListenerGone;

    [[nodiscard]] Subscription listen(Listener listener);
    int listenerCount() const { return int(m_listeners.size()); }
    // Delivers `state` to every listener, asynchronously (from the event loop).
    void add(ZephyxVpnState state);

private:
    void remove(quint64 id);
    std::vector<std::pair<quint64, Listener>> m_listeners;
    quint64 m_nextId = 1;
};

// What every implementation of the plugin provides.
class ZephyxVpnPlatform {
public:
    virtual ~ZephyxVpnPlatform() = default;

    virtual StateStream &onStateChanged() = 0;
    virtual QCoro::Task<ZephyxVpnState> currentState() = 0;
    // May be empty.
    virtual QCoro::Task<std::optional<CharonErrorState>> charonErrorState() = 0;
    virtual QCoro::Task<bool> prepared() = 0;
    virtual QCoro::Task<bool> prepare() = 0;
    virtual QCoro::Task<> connectIkev2EAP(ConnectArgs args) = 0;
    virtual QCoro::Task<> disconnect() = 0;

    // What a tunnel on this platform needs; the application asks these
    // instead of looking at the operating system.
    // True when prepared() (and, when it says no, prepare()) comes before
    // every connect. False where the platform gets ready once at start-up.
    virtual bool needsPrepare() const = 0;
    // True when connectIkev2EAP takes the node's port, remote id and CA
    // certificate; false where the native code brings its own.
    virtual bool takesEndpointDetails() const = 0;
    // The set-up advice a screen adds to its note: what must be installed
    // or done by hand for tunnels to work here. Empty when there is none.
    virtual QString setupHint() const = 0;

protected:
    // Only genuine implementations can be put into the slot: they have to
    // derive from this class and pass through its constructor.
    ZephyxVpnPlatform() = default;
};

} // namespace zephyx
