/*
 * Describes the running process and its machine in one line of text, and builds the service's web
 * addresses from the configured host. currentSystemInfo() reads the live values into a plain
 * record, and systemInfoLine() formats whatever record it is given without asking the system
 * again. The API address extends the root address, so both name the same host.
 */
#include "startup_info.h"

#include "display_helpers.h"
#include "platform/device_information.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSysInfo>
#include <QThread>

namespace qx {

namespace {
constexpr qint64 kBytesPerMiB = 1048576;
} // namespace

QString systemInfoLine(const SystemInfo &i)
{
    QString line = QStringLiteral("main():") + QString::number(i.pid) + QStringLiteral(" is running. OS: ")
                   + i.platformName + QLatin1Char(' ') + i.platformVersion + QStringLiteral(" (")
                   + QString::number(i.processors) + QStringLiteral(" CPUs), locale: ") + i.localeName
                   + QStringLiteral(", screen: ") + i.screen + QLatin1Char('.');
    // On iOS the line ends after the screen text. The division drops the remainder: 8589934592
    // bytes give 8192 MB.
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
    // Taken from the same call as `processors`, so the two counts in the line agree.
    i.systemProcessors = QThread::idealThreadCount();
    i.memoryBytes = physicalMemoryBytes();
    i.ios = seams::platform() == OsPlatform::Ios;
    return i;
}

QString serviceRootUrl() { return QStringLiteral("https://") + seams::buildSettings().serviceHost(); }

QString serviceBaseUrl() { return serviceRootUrl() + QStringLiteral("/api"); }

} // namespace qx
