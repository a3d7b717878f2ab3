#pragma once

#include "standard_codec.h"

#include <QCoroTask>

#include <functional>
#include <stdexcept>

namespace zephyx {

// A failure answered by the native side.
class PlatformException : public std::runtime_error {
public:
    PlatformException(QString code, QString message, EncodableValue details = {});
    QString code;
    QString message;
    EncodableValue details;
};

// No native side, or no handler for the channel.
class MissingPluginException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The other end of the channels: the platform's native VPN code. It takes
// encoded method calls and answers encoded result envelopes; on an event
// channel it sends encoded envelopes through the sink while listened to.
class NativeSide {
public:
    using EventSink = std::function<void(QByteArray envelope)>;
    virtual ~NativeSide() = default;
    // An empty answer means that nothing handles the call.
    virtual QCoro::Task<QByteArray> handleMethodCall(QString channel, QByteArray call) = 0;
    // Returns false when nothing serves the event channel.
    virtual bool listen(const QString &channel, EventSink sink) = 0;
    virtual void cancel(const QString &channel) = 0;
};

// The process-wide native side; none by default (a desktop build has no
// native VPN code). Not owned.
NativeSide *nativeSide();
void setNativeSide(NativeSide *side);

// Calls methods on the native side of one named channel.
class MethodChannel {
public:
    explicit MethodChannel(QString name)
        : m_name(std::move(name))
    {
    }
    const QString &name() const { return m_name; }
    // The result, null for "no value"; throws PlatformException or
    // MissingPluginException.
    QCoro::Task<EncodableValue> invokeMethod(QString method, EncodableValue arguments = {}) const;

private:
    QString m_name;
};

// Receives the events of one named channel while listened to.
class EventChannel {
public:
    using Handler = std::function<void(const EncodableValue &)>;
    using ErrorHandler = std::function<void(const QString &)>;
    explicit EventChannel(QString name)
        : m_name(std::move(name))
    {
    }
    ~EventChannel() { cancel(); }
    const QString &name() const { return m_name; }
    bool listen(Handler onEvent, ErrorHandler onError);
    void cancel();

private:
    QString m_name;
    bool m_listening = false;
};

} // namespace zephyx
