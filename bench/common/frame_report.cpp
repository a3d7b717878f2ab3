#include "frame_report.h"

#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>

namespace bench {

void reportFirstFrame(QQuickWindow *window, const char *line)
{
    auto reported = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, line, reported] {
            if (reported->exchange(true))
                return;
            // The frame is on screen now, whichever thread swapped it.
            std::printf("%s\n", line);
            std::fflush(stdout);
            // Whatever the program queued until the frame runs before this.
            QMetaObject::invokeMethod(
                window,
                [line] {
                    std::printf("%s idle\n", line);
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window->update();
}

} // namespace bench
