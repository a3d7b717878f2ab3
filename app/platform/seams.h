#pragma once

#include "build_settings.h"
#include "command_runner.h"
#include "os_platform.h"

#include <QDateTime>

#include <functional>

// The one place production code reads what tests need to control: the
// running platform, the clock, outside commands, paths and build settings.
// Every setter takes an empty value to go back to the real thing.
namespace qx::seams {

OsPlatform platform();
void setPlatform(std::optional<OsPlatform> platform);

// Local date-time now.
QDateTime now();
void setClock(std::function<QDateTime()> clock);

CommandRunner &commandRunner();
void setCommandRunner(CommandRunner *runner); // not owned

// The system's temporary directory (no trailing slash).
QString tempDir();
void setTempDir(const QString &dir);

// The Windows hosts file.
QString hostsFile();
void setHostsFile(const QString &path);

// Where the application keeps its settings override and its private files:
// $XDG_CONFIG_HOME/<flavour> and $XDG_DATA_HOME/<flavour> on Linux.
QString configDir();
QString dataDir();
// The folder name in those places: the flavour id ("quarnixvpn" unless set).
QString appDirName();
void setAppDirName(const QString &name);

// Tests make reading a file fail the way a passing I/O error would (EIO,
// or EACCES, which a test running as root never sees): the error text for
// `path`, or empty to read it normally.
QString injectedReadError(const QString &path);
void setInjectedReadError(std::function<QString(const QString &path)> error);

// The settings of the build, loaded on first use from the defaults and the
// override file in configDir().
const BuildSettings &buildSettings();
void setBuildSettings(std::optional<BuildSettings> settings);

} // namespace qx::seams
