#pragma once

class QQuickWindow;

namespace bench {

// Prints `line` on stdout once `window` has swapped its next frame (on the
// thread that swapped it), then "<line> idle" once the window's own thread
// has run what was queued before: the frame is on screen, then the program
// answers input again.
void reportFirstFrame(QQuickWindow *window, const char *line);

} // namespace bench
