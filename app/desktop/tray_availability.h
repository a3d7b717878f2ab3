#pragma once

#include <optional>

// Whether the desktop session shows tray items. Qt's own tray speaks
// StatusNotifierItem over D-Bus, which needs a watcher with a registered
// host on the session bus; this asks the same question, once per process.
namespace qx::desktop {

inline constexpr auto kWatcherService = "org.kde.StatusNotifierWatcher";
inline constexpr auto kWatcherPath = "/StatusNotifierWatcher";
inline constexpr auto kHostProperty = "IsStatusNotifierHostRegistered";

bool trayAvailable();
// Tests fix the answer; an empty value asks the session bus again.
void setTrayAvailable(std::optional<bool> answer);

} // namespace qx::desktop
