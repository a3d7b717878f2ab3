#pragma once

class QQuickWindow;

namespace bench {

// Prints `line` on stdout once `window` has swapped its next frame. The
// frame may be swapped on the render thread; the line is printed on the
// window's own thread.
void reportFirstFrame(QQuickWindow *window, const char *line);

} // namespace bench
