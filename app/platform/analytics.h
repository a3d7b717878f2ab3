#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace qx {

// The analytics service as the application uses it. The real mobile service
// is not available on this machine; the recording implementation keeps every
// call so that tests and the desktop can see what would have been sent.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(const QString &name, const QVariantMap &parameters = {}) = 0;
    virtual void logAppOpen() = 0;
    virtual void setCurrentScreen(const QString &screenName, const QString &screenClass) = 0;
};

class RecordingAnalytics final : public Analytics {
public:
    struct Event {
        QString name;
        QVariantMap parameters;
    };
    void logEvent(const QString &name, const QVariantMap &parameters = {}) override
    {
        m_events.append({name, parameters});
    }
    void logAppOpen() override { m_events.append({QStringLiteral("app_open"), {}}); }
    void setCurrentScreen(const QString &screenName, const QString &screenClass) override
    {
        m_events.append({QStringLiteral("screen_view"),
                         {{QStringLiteral("screen_name"), screenName}, {QStringLiteral("screen_class"), screenClass}}});
    }
    const QList<Event> &events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    QList<Event> m_events;
};

} // namespace qx
