#include "scene_renderer.h"

#include <QDir>

namespace qx {

SceneRenderer chooseSceneRenderer(OsPlatform platform, const QProcessEnvironment &env, const QString &gpuDeviceDir)
{
    if (platform != OsPlatform::Linux)
        return SceneRenderer::Platform;
    if (env.contains(QStringLiteral("QT_QUICK_BACKEND")) || env.contains(QStringLiteral("QSG_RHI_BACKEND")))
        return SceneRenderer::Platform;
    // A render node is what a GPU driver gives; without one OpenGL is
    // emulated on the CPU.
    const QStringList renderNodes =
        QDir(gpuDeviceDir).entryList({QStringLiteral("renderD*")}, QDir::Files | QDir::System);
    return renderNodes.isEmpty() ? SceneRenderer::Software : SceneRenderer::Platform;
}

} // namespace qx
