#pragma once

#include "os_platform.h"

#include <QProcessEnvironment>
#include <QString>

namespace qx {

// How the screens are drawn. On a Linux machine without a GPU driver the
// OpenGL path runs on a software rasterizer that redraws the whole window
// at every frame of any motion; Qt Quick's own software renderer redraws
// only what changed, so a moving gauge costs its few pixels instead.
enum class SceneRenderer { Platform, Software };

// The choice for `platform`, given the environment and the folder of the
// kernel's GPU devices. The user's own QT_QUICK_BACKEND or QSG_RHI_BACKEND
// always wins.
SceneRenderer chooseSceneRenderer(OsPlatform platform, const QProcessEnvironment &env,
                                  const QString &gpuDeviceDir = QStringLiteral("/dev/dri"));

} // namespace qx
