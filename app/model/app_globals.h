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

// The build's own package information.
PackageInfo buildPackageInfo();

} // namespace qx
