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
            QMetaObject::invokeMethod(
                window,
                [line] {
                    std::printf("%s\n", line);
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window->update();
}

} // namespace bench
