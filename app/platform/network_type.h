#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace qx {

// The current connectivity kind: "wifi", "mobile", "ethernet", "vpn",
// "bluetooth", "other" or "none". Uses the system's network information
// backend; without one, judges from the network interfaces that are up.
QCoro::Task<QString> networkType();
QString networkTypeFromInterfaces();

// Calls `onChange` at every connectivity change the backend reports.
void watchNetworkType(std::function<void()> onChange);

} // namespace qx
