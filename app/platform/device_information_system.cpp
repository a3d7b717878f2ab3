// The running system's device information: on Linux the machine id, the
// release file, the kernel, the processors and the memory, read from the
// system itself.
#include "device_information.h"

#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QSysInfo>
#include <QThread>

#include <sys/utsname.h>
#include <unistd.h>

namespace qx {

namespace {
// The most that is taken from one file; anything beyond it is cut off.
constexpr qint64 kMaxSystemFileBytes = 1024 * 1024;

QByteArray readSystemFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kMaxSystemFileBytes);
}

// The paths are in order of preference. An empty file counts like an unreadable one, so the next
// path still gets its turn.
QByteArray firstReadable(std::initializer_list<const char *> paths)
{
    for (const char *p : paths) {
        const QByteArray bytes = readSystemFile(QString::fromLatin1(p));
        if (!bytes.isEmpty())
            return bytes;
    }
    return {};
}

// The window's locale: its territory code, none for a locale without one.
QString countryOf(const QLocale &locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(locale.territory());
}
} // namespace

// Qt's portable answers go in first and the system's own sources then overwrite them where they
// have something to say, so a failed read leaves a usable value. Nothing is awaited, so the files
// are read on the calling thread in one go.
QCoro::Task<DeviceFacts> SystemDeviceInformation::read()
{
    DeviceFacts f;
    const QLocale locale = QLocale::system();
    f.localeName = locale.name();
    f.countryCode = countryOf(locale);
    f.computerName = QSysInfo::machineHostName();
    f.kernelName = QSysInfo::kernelType();
    f.kernelVersion = QSysInfo::kernelVersion();
    f.kernelArch = QSysInfo::currentCpuArchitecture();
    f.processorCount = QThread::idealThreadCount();
    f.memoryBytes = physicalMemoryBytes();
    f.osVersion = QSysInfo::prettyProductName();

    struct utsname u { };
    // On success this also replaces the product name in osVersion: "Linux" and "6.1.0-18-amd64"
    // give "Linux 6.1.0-18-amd64 " followed by the kernel's version text.
    if (::uname(&u) == 0) {
        f.kernelName = QString::fromLocal8Bit(u.sysname);
        f.kernelVersion = QString::fromLocal8Bit(u.release);
        f.kernelArch = QString::fromLocal8Bit(u.machine);
        f.osVersion =
            f.kernelName + QLatin1Char(' ') + f.kernelVersion + QLatin1Char(' ') + QString::fromLocal8Bit(u.version);
    }

    const CpuInfo cpu = parseCpuInfo(readSystemFile(QStringLiteral("/proc/cpuinfo")));
    // Without "processor" lines the count is 0, and Qt's thread count stays.
    if (cpu.processors > 0)
        f.processorCount = cpu.processors;
    f.cpuModel = cpu.firstModel;
    // A missing or unreadable MemTotal gives 0, which must not overwrite the figure from
    // physicalMemoryBytes().
    if (const qint64 mem = parseMemTotal(readSystemFile(QStringLiteral("/proc/meminfo"))); mem > 0)
        f.memoryBytes = mem;

    // The trimming takes off the line break that ends the file, which would otherwise become part
    // of the id.
    f.linuxInfo.machineId =
        QString::fromLatin1(firstReadable({"/etc/machine-id", "/var/lib/dbus/machine-id"})).trimmed();
    f.linuxInfo.osRelease = parseOsRelease(firstReadable({"/etc/os-release", "/usr/lib/os-release"}));

    // Built after the overwriting above, so that the map shows the final values. As a double, the
    // memory size is exact up to 2^53 bytes.
    f.raw = QJsonObject{
        {QStringLiteral("computerName"), f.computerName},
        {QStringLiteral("kernel"), f.osVersion},
        {QStringLiteral("processors"), f.processorCount},
        {QStringLiteral("memory"), double(f.memoryBytes)},
        {QStringLiteral("cpu"), f.cpuModel},
        {QStringLiteral("locale"), f.localeName},
        {QStringLiteral("systemFeatures"), QJsonArray()},
    };
    // The release fields go in flat beside the keys above; an equal key would be replaced.
    for (auto it = f.linuxInfo.osRelease.cbegin(); it != f.linuxInfo.osRelease.cend(); ++it)
        f.raw.insert(it.key(), it.value());
    co_return f;
}

qint64 physicalMemoryBytes()
{
#ifdef _SC_PHYS_PAGES
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    // sysconf() answers -1 when it cannot tell. Both factors are widened before multiplying, since
    // 2097152 pages of 4096 bytes make 8589934592, too much for a 32-bit long.
    if (pages > 0 && size > 0)
        return qint64(pages) * qint64(size);
#endif
    return 0;
}

} // namespace qx
