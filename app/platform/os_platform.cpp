/*
 * Maps platform values to their lower-case names and picks this build's value with Qt's Q_OS
 * macros while compiling.
 */
#include "os_platform.h"

namespace qx {

QString platformName(OsPlatform p)
{
    switch (p) {
    case OsPlatform::Android: return QStringLiteral("android");
    case OsPlatform::Ios: return QStringLiteral("ios");
    case OsPlatform::Macos: return QStringLiteral("macos");
    case OsPlatform::Linux: return QStringLiteral("linux");
    case OsPlatform::Windows: return QStringLiteral("windows");
    // Leaves the switch so that this value and one outside the enum share the return below.
    case OsPlatform::Other: break;
    }
    return QStringLiteral("other");
}

OsPlatform compiledPlatform()
{
#if defined(Q_OS_ANDROID)
    // Tested before Linux, because Qt defines Q_OS_LINUX on Android too.
    return OsPlatform::Android;
#elif defined(Q_OS_IOS)
    return OsPlatform::Ios;
#elif defined(Q_OS_MACOS)
    return OsPlatform::Macos;
#elif defined(Q_OS_LINUX)
    return OsPlatform::Linux;
#elif defined(Q_OS_WIN)
    return OsPlatform::Windows;
#else
    return OsPlatform::Other;
#endif
}

} // namespace qx
