#pragma once

// Small helpers shared by the files of HomeController; not for other users.

#include "l10n/localizations.h"
#include "model/data_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>

namespace qx::home {

// The mask of the selection while no server is chosen.
inline constexpr auto kNoSelectionMask = ".*.*.";

inline QString localized(const char *key) { return l10n::text(key); }

} // namespace qx::home
