#include "app_globals.h"

#include "quarnix_build.h"

namespace qx {

AppGlobals &globals()
{
    static AppGlobals g;
    return g;
}

PackageInfo buildPackageInfo()
{
    return {QStringLiteral(QUARNIX_DISPLAY_NAME), QStringLiteral(QUARNIX_APPLICATION_ID),
            QStringLiteral(QUARNIX_VERSION), QStringLiteral(QUARNIX_BUILD_NUMBER)};
}

} // namespace qx
