#pragma once

#include <QString>

namespace qx {

// What the start-up's system-information line is made of.
struct SystemInfo {
    qint64 pid = 0;
    QString platformName; // android, ios, linux, macos, windows
    QString platformVersion;
    int processors = 0;
    QString localeName;       // e.g. en_US
    QString screen;           // screensizestr()
    int systemProcessors = 0; // as the system-information service reports
    qint64 memoryBytes = 0;
    bool ios = false;
};

// "main():<pid> is running. OS: ... MB."
QString systemInfoLine(const SystemInfo &info);

// Gathers the running system's values (the screen text comes from the window).
SystemInfo currentSystemInfo();

// The service host's base URL without "/api", for the reachability probe.
QString serviceRootUrl();
// The service's API base URL: "https://" + host + "/api".
QString serviceBaseUrl();

} // namespace qx
