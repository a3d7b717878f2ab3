/*
 * Turns method calls and event subscriptions into byte messages for one process-wide NativeSide,
 * and its answers back into values, exceptions or handler calls. The native side has to be set
 * before either use; until then awaited calls throw and listening is refused. Both paths read what
 * comes back through the same envelope decoder.
 */
#include "method_channel.h"

namespace zephyx {

namespace {
NativeSide *g_nativeSide = nullptr;
}

PlatformException::PlatformException(QString c, QString m, EncodableValue d)
    : std::runtime_error(QStringLiteral("PlatformException(%1, %2)").arg(c, m).toStdString())
    , code(std::move(c))
    , message(std::move(m))
    , details(std::move(d))
{
}

NativeSide *nativeSide() { return g_nativeSide; }
void setNativeSide(NativeSide *side) { g_nativeSide = side; }

QCoro::Task<EncodableValue> MethodChannel::invokeMethod(QString method, EncodableValue arguments) const
{
    const QString missing = QStringLiteral("No implementation found for method %1 on channel %2").arg(method, m_name);
    NativeSide *side = nativeSide();
    if (!side)
        throw MissingPluginException(missing.toStdString());
    const QByteArray answer = co_await side->handleMethodCall(m_name, codec::encodeMethodCall(method, arguments));
    // An answer without bytes differs from a null result, which is a success envelope of two zero
    // bytes.
    if (answer.isEmpty())
        throw MissingPluginException(missing.toStdString());
    codec::Envelope envelope = codec::decodeEnvelope(answer);
    if (!envelope.success)
        throw PlatformException(envelope.code, envelope.message, envelope.details);
    co_return std::move(envelope.result);
}

bool EventChannel::listen(Handler onEvent, ErrorHandler onError)
{
    NativeSide *side = nativeSide();
    if (!side)
        return false;
    // The sink holds copies of both handlers and no pointer to this channel, so it does not depend
    // on the channel's lifetime.
    m_listening = side->listen(m_name, [onEvent, onError](QByteArray bytes) {
        try {
            const codec::Envelope envelope = codec::decodeEnvelope(bytes);
            if (envelope.success)
                onEvent(envelope.result);
            else
                onError(envelope.code + QStringLiteral(": ") + envelope.message);
        } catch (const CodecError &e) {
            onError(QString::fromUtf8(e.what()));
        }
    });
    return m_listening;
}

void EventChannel::cancel()
{
    // A second cancel(), such as the destructor's, does nothing because m_listening is already
    // false.
    if (m_listening && nativeSide())
        nativeSide()->cancel(m_name);
    m_listening = false;
}

} // namespace zephyx
