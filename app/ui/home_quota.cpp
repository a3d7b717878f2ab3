// The quota card: its figures and the waves of its gauge.
#include "home_controller.h"

#include "home_card_rules.h"

#include "model/data_model.h"
#include "platform/seams.h"

namespace qx {

QuotaCard HomeController::quota() const
{
    return model() ? quotaCard(*model(), seams::now().offsetFromUtc()) : QuotaCard();
}

double HomeController::fastOutSlowIn(double t) const { return qx::fastOutSlowIn(t); }

QList<QPointF> HomeController::wavePoints(double phase, double percent, int x0) const
{
    return qx::wavePoints(phase, percent, x0);
}

} // namespace qx
