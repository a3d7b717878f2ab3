#pragma once

#include <QMap>

namespace qx {

// Ten shades (50, 100, 200 ... 900) around `base`, as ARGB values.
QMap<int, quint32> createMaterialColor(quint32 base);

} // namespace qx
