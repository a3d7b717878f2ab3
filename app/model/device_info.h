#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace qx {

constexpr auto kDefaultDeviceId = "aaaabbbbccccdddd";
constexpr int kWindowsDeviceIdMax = 36;
// The iOS keychain key of the device id.
constexpr auto kKeychainUserUUID = "userUUID";

// Collects a new device record from the platform; stores nothing.
QCoro::Task<QJsonObject> getdinfo();

// The device id of a Linux machine: the machine id must not leave the
// machine, so the id sent is the first 16 bytes of HMAC-SHA256 keyed by the
// machine id over the application id, in the machine id's own text form (32
// lower-case hex digits, a version 4 UUID). Stable per machine and flavour;
// the machine id cannot be had back from it. Empty without a machine id.
QString appSpecificMachineId(const QString &machineId, const QString &applicationId);

// Windows: the computer-system properties, name to value.
QCoro::Task<QMap<QString, QString>> getdinfo_win32();
QMap<QString, QString> parseWin32Properties(const QString &output);

// macOS: the virtual-machine probe's output as a map.
QCoro::Task<QMap<QString, QString>> getdinfo_macos();
QMap<QString, QString> parseMacosProbe(const QString &output);
// The probe's verdict: a count of matching registry lines above zero, or a
// model or board id that names a virtual machine.
bool macosProbeSaysVirtual(const QMap<QString, QString> &probe);

// True when `text` is present and contains "Virtual" or "VMware".
bool is_virtual_machine(const std::optional<QString> &text);

// The current code of a country whose code was withdrawn (BU -> MM, ...).
QString currentCountryCode(const QString &code);

} // namespace qx
