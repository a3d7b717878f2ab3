#pragma once

#include "method_channel.h"

#include <QList>

#include <optional>

// Plays the platform's native VPN code: decodes every call as the real
// native side would, answers from a handler and sends events on demand.
class FakeNativeSide final : public zephyx::NativeSide {
public:
    struct Answer {
        zephyx::EncodableValue value;
        std::optional<QString> errorCode; // answer with an error envelope
        bool unhandled = false;           // nothing serves the method
    };
    struct Call {
        QString channel;
        QString method;
        zephyx::EncodableValue arguments;
    };
    std::function<Answer(const QString &method, const zephyx::EncodableValue &arguments)> handler;
    QList<Call> calls;
    QString listenedChannel;
    int cancels = 0;

    QCoro::Task<QByteArray> handleMethodCall(QString channel, QByteArray call) override
    {
        auto [method, arguments] = zephyx::codec::decodeMethodCall(call);
        calls.append({channel, method, arguments});
        const Answer a = handler ? handler(method, arguments) : Answer{};
        if (a.unhandled)
            co_return QByteArray();
        if (a.errorCode)
            co_return zephyx::codec::encodeError(*a.errorCode, QStringLiteral("native failure"));
        co_return zephyx::codec::encodeSuccess(a.value);
    }
    bool listen(const QString &channel, EventSink sink) override
    {
        listenedChannel = channel;
        m_sink = std::move(sink);
        return true;
    }
    void cancel(const QString &) override
    {
        ++cancels;
        m_sink = {};
    }
    bool listening() const { return bool(m_sink); }
    void sendEvent(const zephyx::EncodableValue &value)
    {
        if (m_sink)
            m_sink(zephyx::codec::encodeSuccess(value));
    }

private:
    EventSink m_sink;
};
