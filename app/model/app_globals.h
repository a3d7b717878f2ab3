#pragma once

#include <QString>

namespace qx {

class PreferenceStore;

// The platform's package information.
struct PackageInfo {
    QString appName;     // display name
    QString packageName; // application id, e.g. com.zentari.quarnixvpn
    QString version;     // e.g. 1.0.0
    QString buildNumber; // e.g. 1
};

// Values that live for the whole process, outside the model object.
struct AppGlobals {
    bool firebaseReady = false; // analytics started without error
    bool isStartup = true;      // until the first build of the root content
    bool isAuthShow = true;     // the sign-in sheet should open at the next check
    PreferenceStore *sharedPreferences = nullptr;
    bool packageInfoLoaded = false;
    PackageInfo packageInfo;
    QString currentNetworkType = QStringLiteral("none");
};

AppGlobals &globals();

// The build's own package information: that of the installed flavour, or of
// the default flavour until one is installed.
PackageInfo buildPackageInfo();
// Makes `applicationId` the build's flavour: its package information and the
// name of its config and data folders. The executable's composition root
// calls it first thing; tests call it to run as another flavour.
void installFlavour(const QString &applicationId);

} // namespace qx
