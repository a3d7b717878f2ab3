#pragma once

// The X server's side of a window in a test under Xvfb, where no window
// manager runs.
#include <QString>

namespace qx::test {

// Sends the mapped top-level window of process `pid` what a window manager's
// close button sends (WM_DELETE_WINDOW) and waits until it is unmapped.
// Empty on success, otherwise what failed.
QString closeWindowOf(qint64 pid, int timeoutMs = 10000);

} // namespace qx::test
