#include "startup_info.h"

#include "display_helpers.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QThread>

#include <unistd.h>

namespace qx {

namespace {
constexpr qint64 kBytesPerMiB = 1048576;

qint64 physicalMemoryBytes()
{
#ifdef _SC_PHYS_PAGES
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0)
        return qint64(pages) * qint64(size);
#endif
    return 0;
}
} // namespace

QString systemInfoLine(const SystemInfo &i)
{
    QString line = QStringLiteral("main():") + QString::number(i.pid) + QStringLiteral(" is running. OS: ")
        + i.platformName + QLatin1Char(' ') + i.platformVersion + QStringLiteral(" (") + QString::number(i.processors)
        + QStringLiteral(" CPUs), locale: ") + i.localeName + QStringLiteral(", screen: ") + i.screen
        + QLatin1Char('.');
    if (!i.ios)
        line += QLatin1Char(' ') + QString::number(i.systemProcessors) + QStringLiteral(" cpu, ")
            + QString::number(i.memoryBytes / kBytesPerMiB) + QStringLiteral(" MB.");
    return line;
}

SystemInfo currentSystemInfo()
{
    SystemInfo i;
    i.pid = QCoreApplication::applicationPid();
    i.platformName = platformName(seams::platform());
    i.platformVersion = QSysInfo::kernelVersion() + QLatin1Char(' ') + QSysInfo::prettyProductName();
    i.processors = QThread::idealThreadCount();
    i.localeName = QLocale::system().name();
    i.screen = screensizestr();
    i.systemProcessors = QThread::idealThreadCount();
    i.memoryBytes = physicalMemoryBytes();
    i.ios = seams::platform() == OsPlatform::Ios;
    return i;
}

QString serviceRootUrl()
{
    return QStringLiteral("https://") + seams::buildSettings().serviceHost();
}

QString serviceBaseUrl()
{
    return serviceRootUrl() + QStringLiteral("/api");
}

} // namespace qx
