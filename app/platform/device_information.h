#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace qx {

// What the platform tells about the device, as the device record is built
// from it. Each platform fills the parts it has; the rest stay empty.
struct DeviceFacts {
    QJsonObject raw; // the platform's own map, for the trace log

    QString computerName;  // empty: none
    QString osVersion;     // the operating system's version text
    QString kernelName;    // e.g. Linux
    QString kernelVersion; // e.g. 6.1.0-18-amd64
    QString kernelArch;    // e.g. x86_64
    int processorCount = 0;
    qint64 memoryBytes = 0;
    QString cpuModel;      // model name of the first processor core
    QString localeName;    // e.g. en_US
    QString countryCode;   // of the window's locale; empty: none
    QString hardwareModel; // empty: none
    qint64 diskMegabytes = 0;

    struct Linux {
        QString machineId;
        QMap<QString, QString> osRelease; // ID, VERSION_ID, VERSION_CODENAME, PRETTY_NAME, ...
    } linuxInfo;
    struct Macos {
        QString systemGuid;
        qint64 memorySize = 0; // bytes
    } macosInfo;
    struct Windows {
        QString deviceId;
        QString userName;
        int majorVersion = 0;
        QString displayVersion;
        QString buildLab;
        QString installDate;
    } windowsInfo;
    struct Android {
        QString androidId;            // empty when the platform refuses it
        QMap<QString, QString> build; // host, release, sdk, brand, manufacturer, product, fingerprint, device
        bool physicalDevice = true;
    } androidInfo;
    struct Ios {
        QString identifierForVendor;
        QString systemVersion;
        QString nodename, sysname, release, version, machine; // uname
        bool physicalDevice = true;
    } iosInfo;
};

// Total physical memory in bytes; 0 when the system does not tell.
qint64 physicalMemoryBytes();

// The device-information layer of the platform.
class DeviceInformation {
public:
    virtual ~DeviceInformation() = default;
    virtual QCoro::Task<DeviceFacts> read() = 0;
    // The iOS keychain; elsewhere a map in memory.
    virtual std::optional<QString> keychainRead(const QString &key);
    virtual void keychainWrite(const QString &key, const QString &value);

private:
    QMap<QString, QString> m_keychain;
};

// The running system. On Linux everything is read for real; elsewhere only
// what Qt offers portably.
class SystemDeviceInformation final : public DeviceInformation {
public:
    QCoro::Task<DeviceFacts> read() override;
};

// Fixed facts, for tests and demonstrations of the other platforms.
class StaticDeviceInformation final : public DeviceInformation {
public:
    explicit StaticDeviceInformation(DeviceFacts facts)
        : m_facts(std::move(facts))
    {
    }
    void setFacts(DeviceFacts facts) { m_facts = std::move(facts); }
    QCoro::Task<DeviceFacts> read() override;

private:
    DeviceFacts m_facts;
};

// The layer in use; tests put their own in place (not owned, null resets).
DeviceInformation &deviceInformation();
void setDeviceInformation(DeviceInformation *layer);

// Parsers of the Linux system files.
QMap<QString, QString> parseOsRelease(const QByteArray &text);
struct CpuInfo {
    int processors = 0;
    QString firstModel;
};
CpuInfo parseCpuInfo(const QByteArray &text);
// "MemTotal:  16256012 kB" in bytes; 0 when missing.
qint64 parseMemTotal(const QByteArray &meminfo);

} // namespace qx
