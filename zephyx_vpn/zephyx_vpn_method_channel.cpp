/*
 * Forwards tunnel operations as calls on a method channel and, where a result is expected, checks
 * the native answer for type and range before handing it on as a typed value. Tunnel states travel
 * the other way: the event channel delivers integers, the callbacks set in the constructor turn
 * them into states, and m_states passes them to its listeners. The event channel is listened to
 * from the first listener's arrival until the last one leaves. Questions that concern Android
 * alone get a fixed answer elsewhere, without a native call.
 */
#include "zephyx_vpn_method_channel.h"

#include "logger/logger.h"
#include "platform/seams.h"

namespace zephyx {

namespace {
using qx::OsPlatform;

bool isAndroid() { return qx::seams::platform() == OsPlatform::Android; }

// Being noreturn, it lets callers use the checked value straight after the test.
[[noreturn]] void failBadAnswer(const QString &method, const EncodableValue &answer)
{
    throw PlatformException(QStringLiteral("bad-answer"),
                            QStringLiteral("%1 answered %2").arg(method, answer.debugText()));
}

qint64 integerAnswer(const QString &method, const EncodableValue &answer)
{
    if (!answer.is<qint64>())
        failBadAnswer(method, answer);
    return answer.as<qint64>();
}
} // namespace

bool MethodChannelZephyxVpn::takesEndpointDetails() const
{
    const qx::OsPlatform p = qx::seams::platform();
    return p != qx::OsPlatform::Ios && p != qx::OsPlatform::Macos;
}

MethodChannelZephyxVpn::MethodChannelZephyxVpn()
{
    m_states.onFirstListener = [this] {
        const bool listening = m_events.listen(
            [this](const EncodableValue &event) {
                // An event that is no integer, or an integer without a state, is logged and
                // dropped: nobody awaits this callback, so there is no caller to throw to.
                const auto state = event.is<qint64>() ? zephyxVpnStateAt(event.as<qint64>()) : std::nullopt;
                if (state)
                    m_states.add(*state);
                else
                    qx::logger().error(QVariantList{QStringLiteral("zephyx_vpn_states"),
                                                    QStringLiteral("not a state: ") + event.debugText()});
            },
            [](const QString &error) {
                qx::logger().error(QVariantList{QStringLiteral("zephyx_vpn_states"), error});
            });
        if (!listening)
            qx::logger().error(QVariantList{QStringLiteral("zephyx_vpn_states"),
                                            QStringLiteral("no native side serves the event channel")});
    };
    m_states.onLastListenerGone = [this] { m_events.cancel(); };
}

// The name is taken by value because it is used again after the suspension, when a caller's
// temporary could be gone.
QCoro::Task<bool> MethodChannelZephyxVpn::askBool(QString method)
{
    const EncodableValue answer = co_await m_channel.invokeMethod(method);
    if (!answer.is<bool>())
        failBadAnswer(method, answer);
    co_return answer.as<bool>();
}

QCoro::Task<bool> MethodChannelZephyxVpn::prepared()
{
    if (!isAndroid())
        co_return true;
    co_return co_await askBool(QStringLiteral("prepared"));
}

QCoro::Task<bool> MethodChannelZephyxVpn::prepare()
{
    if (!isAndroid())
        co_return true;
    co_return co_await askBool(QStringLiteral("prepare"));
}

QCoro::Task<ZephyxVpnState> MethodChannelZephyxVpn::currentState()
{
    const QString method = QStringLiteral("getCurrentState");
    const EncodableValue answer = co_await m_channel.invokeMethod(method);
    // Two checks end in the same error: integerAnswer() refuses other types, and the test below
    // refuses an integer that stands for no state.
    const auto state = zephyxVpnStateAt(integerAnswer(method, answer));
    if (!state)
        failBadAnswer(method, answer);
    co_return *state;
}

QCoro::Task<std::optional<CharonErrorState>> MethodChannelZephyxVpn::charonErrorState()
{
    // An empty result means that the platform has no such state. On Android the result is set,
    // because a number without an error state throws.
    if (!isAndroid())
        co_return std::nullopt;
    const QString method = QStringLiteral("getCharonErrorState");
    const EncodableValue answer = co_await m_channel.invokeMethod(method);
    const auto error = charonErrorStateAt(integerAnswer(method, answer));
    if (!error)
        failBadAnswer(method, answer);
    co_return error;
}

// An option that is not given leaves its key out instead of sending an empty text. With just a
// port given, the map holds the six fixed entries and then "port".
EncodableMap MethodChannelZephyxVpn::connectMap(const ConnectArgs &args)
{
    EncodableMap map{
        {"Type", "IKEv2"},           {"Server", args.server}, {"Username", args.username},
        {"Password", args.password}, {"Secret", ""},          {"Name", args.name},
    };
    if (args.port)
        map.emplace_back("port", *args.port);
    if (args.remoteid)
        map.emplace_back("remoteid", *args.remoteid);
    if (args.certificate)
        map.emplace_back("certificate", *args.certificate);
    return map;
}

QCoro::Task<> MethodChannelZephyxVpn::connectIkev2EAP(ConnectArgs args)
{
    co_await m_channel.invokeMethod(QStringLiteral("connect"), connectMap(args));
}

QCoro::Task<> MethodChannelZephyxVpn::disconnect() { co_await m_channel.invokeMethod(QStringLiteral("disconnect")); }

} // namespace zephyx
