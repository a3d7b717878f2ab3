#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace qx {

// Platform tests for the running platform.
bool isDesktop(); // Windows, Linux, macOS
bool isApple();   // iOS, macOS
bool isMobile();  // iOS, Android

// Width "x" height of the application window in physical pixels.
QString screensizestr();
// The window layer tells the helpers the window's size in physical pixels.
void setScreenSize(const QSize &physicalPixels);

// "Never" for none; otherwise local time as "yyyy-MM-dd HH:mm".
QString localdtstr(const std::optional<QString> &isoText);
QString capitalize(const QString &text);
// At most 16 characters, then "...".
QString substring(const QString &text);
QString emailMask(const QString &email);
QString ipMask(const QString &address);

// "#6F56E8" -> 0xFF6F56E8; a text that is not hexadecimal gives opaque black.
quint32 HexColor(const QString &text);

} // namespace qx
