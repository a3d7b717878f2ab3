#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

class LatencyProbe;

// Makes the latency probe of one node list refresh. The refresh owns what it
// gets and deletes it when the round has finished. Tests hand in probes with
// a transport of their own; an empty factory gives the real probe.
using LatencyProbeFactory = std::function<LatencyProbe *()>;
void setLatencyProbeFactory(LatencyProbeFactory factory);
LatencyProbe *makeLatencyProbe();

// A node's identity: its "nasname" when that is a non-empty text.
std::optional<QString> nasnameOf(const QJsonObject &node);

// The group that recent nodes get when the service no longer offers them.
constexpr auto kOfflineGroup = "offline";

} // namespace qx
