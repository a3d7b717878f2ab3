#pragma once

namespace qx {

// Registers the desktop URL launcher (the system's default handlers) and the
// desktop share sheet (the text goes to the clipboard). Call once, after the
// application object exists.
void registerDesktopServices();

} // namespace qx
