#pragma once

#include <QDateTime>

namespace qx::service {

// The service's idea of the time: the system clock plus an offset that only
// moves forward. The control interface moves it, so that tests can watch
// PINs run out and lockouts end without waiting.
class Clock {
public:
    qint64 nowSecs() const { return QDateTime::currentSecsSinceEpoch() + m_offsetSecs; }
    QDateTime now() const { return QDateTime::currentDateTimeUtc().addSecs(m_offsetSecs); }
    qint64 offsetSecs() const { return m_offsetSecs; }
    void advance(qint64 secs) { m_offsetSecs += secs; }
    void reset() { m_offsetSecs = 0; }

private:
    qint64 m_offsetSecs = 0;
};

} // namespace qx::service
