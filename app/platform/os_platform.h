#pragma once

#include <QString>

namespace qx {

// The operating system the client believes it runs on. Production reads the
// build target; tests may pretend to be any of them (see seams.h).
enum class OsPlatform { Android, Ios, Macos, Linux, Windows, Other };

// "android", "ios", "linux", "macos", "windows"; "other" for anything else.
QString platformName(OsPlatform p);

// The platform this binary was compiled for.
OsPlatform compiledPlatform();

} // namespace qx
