/*
 * Gives the rest of the program its platform, clock, command runner, paths and build settings,
 * each from a replaceable slot. A getter returns the override when one is set and the real source
 * otherwise. configDir() and dataDir() both build on appDirName(), and the build settings are
 * loaded from configDir() at first use, so overrides of the name must come before that. The slots
 * are plain globals without a lock.
 */
#include "seams.h"

#include <QDir>
#include <QStandardPaths>

namespace qx::seams {

namespace {
constexpr auto kAppDirName = "quarnixvpn";
constexpr auto kSettingsOverrideFile = "build-settings.json";
constexpr auto kWindowsHostsFile = "c:/Windows/System32/drivers/etc/hosts";

std::optional<OsPlatform> g_platform;
std::function<QDateTime()> g_clock;
CommandRunner *g_runner = nullptr;
// For the strings, empty means no override.
QString g_tempDir;
QString g_hostsFile;
std::optional<BuildSettings> g_settings;
std::function<QString(const QString &)> g_readError;
QString g_appDirName;

QString appDir(QStandardPaths::StandardLocation location)
{
    // GenericXxxLocation keeps the directory name independent of how
    // QCoreApplication's organisation and application names are set.
    return QStandardPaths::writableLocation(location) + QLatin1Char('/') + appDirName();
}
} // namespace

OsPlatform platform() { return g_platform.value_or(compiledPlatform()); }
void setPlatform(std::optional<OsPlatform> p) { g_platform = p; }

QDateTime now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }
void setClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

CommandRunner &commandRunner()
{
    // Built only when first asked for; a runner set instead is not owned and must outlive its use.
    static ProcessCommandRunner real;
    return g_runner ? *g_runner : real;
}
void setCommandRunner(CommandRunner *runner) { g_runner = runner; }

QString tempDir()
{
    if (!g_tempDir.isEmpty())
        return g_tempDir;
    QString t = QDir::tempPath();
    // Lets callers append "/name": "/tmp/" becomes "/tmp", while a lone "/" stays. An override is
    // returned as given, without this trimming.
    while (t.size() > 1 && t.endsWith(QLatin1Char('/')))
        t.chop(1);
    return t;
}
void setTempDir(const QString &dir) { g_tempDir = dir; }

QString hostsFile() { return g_hostsFile.isEmpty() ? QString::fromLatin1(kWindowsHostsFile) : g_hostsFile; }
void setHostsFile(const QString &path) { g_hostsFile = path; }

QString injectedReadError(const QString &path) { return g_readError ? g_readError(path) : QString(); }
void setInjectedReadError(std::function<QString(const QString &path)> error) { g_readError = std::move(error); }

QString appDirName() { return g_appDirName.isEmpty() ? QString::fromLatin1(kAppDirName) : g_appDirName; }
void setAppDirName(const QString &name) { g_appDirName = name; }

QString configDir() { return appDir(QStandardPaths::GenericConfigLocation); }
QString dataDir() { return appDir(QStandardPaths::GenericDataLocation); }

const BuildSettings &buildSettings()
{
    // Read once and kept: later edits of the file go unnoticed until
    // setBuildSettings(std::nullopt) clears the slot. That also ends the life of the object
    // earlier references point to.
    if (!g_settings)
        g_settings = BuildSettings::load(configDir() + QLatin1Char('/') + QLatin1String(kSettingsOverrideFile));
    return *g_settings;
}
void setBuildSettings(std::optional<BuildSettings> settings) { g_settings = std::move(settings); }

} // namespace qx::seams
