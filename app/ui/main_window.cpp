#include "main_window.h"

#include "logger/logger.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace qx::startup {

std::unique_ptr<QQuickWindow> createMainWindow(QQmlEngine &engine, const QUrl &view,
                                               const std::function<void()> &meanwhile)
{
    {
        const QQmlComponent compiling(&engine, view, QQmlComponent::Asynchronous);
        if (meanwhile)
            meanwhile();
    }
    // Takes the compiled view, waiting for it if need be.
    QQmlComponent component(&engine, view);
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        logger().error(QVariantList{QStringLiteral("the window did not build"), view.toString(),
                                    component.errorString()});
        return {};
    }
    root.release();
    // Loaders and lists made asynchronous build in the window's spare time.
    engine.setIncubationController(window->incubationController());
    return std::unique_ptr<QQuickWindow>(window);
}

} // namespace qx::startup
