#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace qx::startup {

// Builds the root view at `view`, a window, in `engine`: the view compiles
// on the engine's loader thread while `meanwhile` runs on this thread, then
// this thread builds it and the window drives the engine's asynchronous
// loads. The window must go before the engine. None, with the view's errors
// logged, when it does not build.
//
// A plain engine rather than QQmlApplicationEngine: that one passes every
// QML file and picture through a file selector the client has no use for.
std::unique_ptr<QQuickWindow> createMainWindow(QQmlEngine &engine, const QUrl &view,
                                               const std::function<void()> &meanwhile = {});

} // namespace qx::startup
