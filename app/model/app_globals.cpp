/*
 * Holds the installed application id and the process's one AppGlobals object; buildPackageInfo()
 * derives its answer from that id on each call, so installFlavour() has to run before package
 * information is copied.
 */
#include "app_globals.h"

#include "flavours.h"
#include "platform/seams.h"
#include "quarnix_build.h"

namespace qx {

namespace {
QString g_applicationId = QString::fromLatin1(kDefaultApplicationId);
} // namespace

AppGlobals &globals()
{
    static AppGlobals g;
    return g;
}

PackageInfo buildPackageInfo()
{
    return {displayNameFor(flavourIdOf(g_applicationId)), g_applicationId, QStringLiteral(QUARNIX_VERSION),
            QStringLiteral(QUARNIX_BUILD_NUMBER)};
}

void installFlavour(const QString &applicationId)
{
    g_applicationId = applicationId;
    seams::setAppDirName(flavourIdOf(applicationId));
}

} // namespace qx
