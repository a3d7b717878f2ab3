#pragma once

#include "view_types.h"

#include "model/node.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace qx {

class DataModel;

// The figures and small rules of the home page cards, free of the screens.

// Units of the quota card.
inline constexpr qint64 kBytesPerGB = 1024LL * 1024 * 1024;
// The bell row shows above this share of the monthly limit.
inline constexpr double kBellShare = 0.8;
// Daily limits below this many MB are shown as "this day" without a limit.
inline constexpr double kDayLimitShownMB = 0.125;
// Latencies from this many milliseconds on read ">800 ms".
inline constexpr int kLatencyCeilingMs = 800;

// The quota gauge: its size and the waves' amplitude.
inline constexpr int kWaveWidth = 60;
inline constexpr int kWaveHeight = 160;
inline constexpr double kWaveAmplitude = 4;

// Hour of the local clock at 00:00 UTC for a zone offset in seconds:
// 8 for UTC+8, 19 for UTC-5, 5 for UTC+5:30.
int resetHour(int offsetSeconds);
// "799 ms", ">800 ms", or empty without a positive latency.
QString latencyText(const Node &node);
// "qrc:/assets/country-flags/png250px/<code>.png" from the node's country code.
QString flagSource(const Node &node);
// The month's use in percent of the monthly limit; 0 without a limit.
double fillPercent(qint64 used, qint64 limit);
// The cards' entrance curve: fast out, slow in (cubic Bezier 0.4, 0, 0.2, 1).
double fastOutSlowIn(double t);
// One wave of the gauge at phase 0..1 for a fill percentage, starting `x0`
// to the right: one point per unit of width, one degree of phase per unit.
QList<QPointF> wavePoints(double phase, double percent, int x0);

// The quota card's texts and figures for the model's account, in the zone
// of `offsetSeconds`.
QuotaCard quotaCard(const DataModel &model, int offsetSeconds);

} // namespace qx
