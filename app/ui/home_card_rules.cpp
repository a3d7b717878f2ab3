// Figures of the quota card, the gauge's waves, latency texts and flags.
#include "home_card_rules.h"

#include <QEasingCurve>

#include "l10n/localizations.h"
#include "model/data_model.h"

#include <QUrl>
#include <QtMath>

#include <cmath>

namespace qx {

// Turns raw account and node values into the figures, texts and curves the home cards display.
// quotaCard does the widest job: it takes the account status from the model, picks a unit, and
// gets its reset hour from resetHour and its gauge level from fillPercent. latencyText and
// flagSource work on a single node. wavePoints and fastOutSlowIn are plain geometry and need no
// model.
int resetHour(int offsetSeconds)
{
    const int hours = offsetSeconds / 3600;
    const int days = offsetSeconds / 86400;
    // Drops whole days: UTC+8 gives 28800 / 3600 = 8 and stays 8, UTC-5 gives -5 and is lifted to
    // 19 below.
    int h = hours - 24 * days;
    if (h < 0)
        h += 24;
    return h;
}

QString latencyText(const Node &node)
{
    if (!node.pingMs)
        return QString();
    const double ms = *node.pingMs;
    if (ms >= kLatencyCeilingMs)
        return QStringLiteral(">%1 ms").arg(kLatencyCeilingMs);
    // Zero, like a negative value, falls through to the empty text; 42.6 reads "43 ms".
    if (ms > 0)
        return QString::number(qRound64(ms)) + QStringLiteral(" ms");
    return QString();
}

QString flagSource(const Node &node)
{
    const QString code = node.countryCode.toLower();
    // No country (nothing selected yet): no picture rather than a missing file.
    if (code.isEmpty())
        return {};
    // Percent-encoding leaves plain ASCII, so the Latin-1 conversion loses nothing and an odd code
    // cannot break the URL.
    return QStringLiteral("qrc:/assets/country-flags/png250px/") + QString::fromLatin1(QUrl::toPercentEncoding(code))
           + QStringLiteral(".png");
}

double fastOutSlowIn(double t)
{
    // Built on the first call and shared afterwards; the segment has to end at (1, 1) for the
    // curve to finish at full progress.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(qBound(0.0, t, 1.0));
}

// Not capped: 150 used of 100 gives 150. The conversion to double comes first, so the division
// keeps its fraction.
double fillPercent(qint64 used, qint64 limit) { return limit == 0 ? 0.0 : double(used) * 100.0 / double(limit); }

QList<QPointF> wavePoints(double phase, double percent, int x0)
{
    QList<QPointF> points;
    // Height of the surface from the top: 25 percent gives 75 * 160 / 100 = 120, a full gauge
    // gives 0.
    const double level = (100.0 - percent) * kWaveHeight / 100.0;
    // The x values run from -2 to kWaveWidth + 2 + x0, so the line overshoots the gauge by two
    // units at both ends when x0 is 0.
    for (int i = -x0 - 2; i <= kWaveWidth + 2; ++i) {
        // fmod keeps the sign of its first operand: phase 0 at i = 10 gives -10, which becomes
        // 350.
        double degrees = std::fmod(360.0 * phase - i, 360.0);
        if (degrees < 0)
            degrees += 360.0;
        points.append(QPointF(i + x0, kWaveAmplitude * std::sin(qDegreesToRadians(degrees)) + level));
    }
    return points;
}

QuotaCard quotaCard(const DataModel &model, int offsetSeconds)
{
    const AccountStatus account = model.accountStatus();
    const qint64 used = account.traffThismonth();
    const qint64 limit = account.limitThismonth();
    // The monthly limit alone picks the unit, so the used figure and the limit can be compared;
    // with no limit both are in MB.
    const bool inGB = limit >= kBytesPerGB;
    const QString unit = inGB ? QStringLiteral("GB") : QStringLiteral("MB");
    const double usedFigure = inGB ? account.traffThismonthGB() : account.traffThismonthMB();
    const double limitFigure = inGB ? account.limitThismonthGB() : account.limitThismonthMB();

    QString day = QString::number(account.traffThisdayMB(), 'f', 1);
    if (account.limitThisdayMB() >= kDayLimitShownMB)
        day += QLatin1Char('/') + QString::number(account.limitThisdayMB(), 'f', 0) + QStringLiteral(" MB ")
               + l10n::text("traff_limit_daily");
    else
        day += QStringLiteral(" MB ") + l10n::text("thisday");

    const QString hour = QStringLiteral("%1:00").arg(resetHour(offsetSeconds), 2, 10, QLatin1Char('0'));
    QuotaCard card;
    card.used = QString::number(usedFigure, 'f', 2);
    card.unit = unit;
    card.limit = l10n::message("traff_limit_monthly", {QString::number(limitFigure, 'f', 1) + QLatin1Char(' ') + unit});
    card.day = day;
    card.vip = account.isVIP();
    card.typeText = l10n::message("user_type", {account.typeText()});
    card.resetText = l10n::text("reset_time") + QLatin1Char(' ') + hour;
    // Without a monthly limit any use at all rings the bell.
    card.bell = limit == 0 ? used > 0 : double(used) / double(limit) > kBellShare;
    card.percent = fillPercent(used, limit);
    card.noQuota = account.noQuotaTraffic();
    return card;
}

} // namespace qx
