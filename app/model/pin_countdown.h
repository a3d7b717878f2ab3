#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace qx {

class DataModel;

// The countdown before another PIN may be requested. The seconds left live
// under the preference key sendPinCooldown, so the sign-in sheet and the
// account deletion dialog share one count; one timer per model runs it, and
// it runs on after the view that started it has closed.
class PinCountdown : public QObject {
    Q_OBJECT
    Q_PROPERTY(int remaining READ remaining NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)

public:
    static constexpr int kPinCooldownSecs = 60;
    static constexpr int kStepMs = 1000;

    // The model's countdown, created at first use. (A count left behind by a
    // process that ended mid-countdown is cleared when the model starts.)
    static PinCountdown &of(DataModel &model);

    int remaining() const;
    // A PIN request is refused while one second or more is left.
    bool blocked() const { return remaining() >= 1; }
    bool running() const { return m_timer.isActive(); }
    // "Send" over "Pin" when free, else the seconds left and " s".
    QString buttonText() const;
    static QString buttonText(int remaining);

    // Stores `seconds` and counts down to 0, one step a second. A new start
    // replaces a running count.
    void start(int seconds = kPinCooldownSecs);
    // Tests shorten the step.
    void setStepInterval(int ms) { m_timer.setInterval(ms); }

Q_SIGNALS:
    void changed();

private:
    explicit PinCountdown(DataModel &model);
    void step();

    DataModel &m_model;
    QTimer m_timer;
};

} // namespace qx
