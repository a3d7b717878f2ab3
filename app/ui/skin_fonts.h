#pragma once

#include "model/flavours.h"

#include <QStringList>

// The fonts a home skin brings along in the resources. Adding a font to the
// process makes Qt drop every font engine made so far and lay out every text
// of every window again, so the client adds its skin's fonts once, before
// the font database is first read, instead of when the skin is built.
namespace qx::skinFonts {

// The resource paths of the font files `skin` shows its texts in.
QStringList filesOf(HomeSkin skin);
// Adds each of `files` to the process's fonts, unless it was added before;
// safe from any thread. A file that cannot be added is logged.
void add(const QStringList &files);

} // namespace qx::skinFonts
