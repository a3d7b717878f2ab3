// The shared PIN countdown over the stored sendPinCooldown.
#include "pin_countdown.h"

#include "data_model.h"
#include "l10n/localizations.h"
#include "logger/logger.h"

namespace qx {

namespace {
// Counts a number of seconds down to zero, one timer step at a time. The object keeps no count of
// its own: start() writes the number into the model, step() reads it back, lowers it and writes it
// again, and changed() follows each write so that bound views read the new value.
constexpr auto kObjectName = "qx_pin_countdown";
}

PinCountdown &PinCountdown::of(DataModel &model)
{
    // The constructor sets this name and parents the object to the model, so a later call finds it
    // here.
    if (auto *existing = model.findChild<PinCountdown *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new PinCountdown(model);
}

PinCountdown::PinCountdown(DataModel &model)
    : QObject(&model)
    , m_model(model)
{
    setObjectName(QLatin1String(kObjectName));
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &PinCountdown::step);
}

int PinCountdown::remaining() const { return m_model.sendPinCooldown(); }

QString PinCountdown::buttonText() const { return buttonText(remaining()); }

QString PinCountdown::buttonText(int remaining)
{
    if (remaining <= 0)
        return l10n::text("send") + QStringLiteral("\nPin");
    return QString::number(remaining) + QStringLiteral(" s");
}

void PinCountdown::start(int seconds)
{
    m_model.setSendPinCooldown(seconds);
    m_timer.start(); // restarts a running count from the full step
    Q_EMIT changed();
}

void PinCountdown::step()
{
    const int left = remaining();
    logger().trace(QStringLiteral("cooldowning: ") + QString::number(left) + QStringLiteral(" s"));
    // A stored 1 becomes 0 and stops the timer in the same step.
    const int next = qMax(0, left - 1);
    m_model.setSendPinCooldown(next);
    if (next == 0)
        m_timer.stop();
    Q_EMIT changed();
}

} // namespace qx
