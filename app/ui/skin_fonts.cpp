/*
 * Maps a home skin to the font files it brings in the resources, and registers such files with the
 * process, remembering which ones are already in.
 */
#include "skin_fonts.h"

#include "logger/logger.h"

#include <QFontDatabase>
#include <QMutex>
#include <QSet>

namespace qx::skinFonts {

namespace {
constexpr auto kMontserratBold = ":/assets/fonts/Montserrat-Bold.ttf";
constexpr auto kMontserratSemiBold = ":/assets/fonts/Montserrat-SemiBold.ttf";
constexpr auto kMontserratRegular = ":/assets/fonts/Montserrat-Regular.ttf";
// Few systems have a font with the sign that parts a server's place.
constexpr auto kBatakSigns = ":/assets/fonts/NotoSansBatak-Regular.ttf";
} // namespace

QStringList filesOf(HomeSkin skin)
{
    switch (skin) {
    case HomeSkin::ZephyxVpnExample:
        return {QLatin1String(kMontserratBold), QLatin1String(kMontserratSemiBold), QLatin1String(kMontserratRegular)};
    case HomeSkin::KavrinVpn: return {QLatin1String(kBatakSigns)};
    case HomeSkin::FitnessApp:
    case HomeSkin::PageMain: break;
    }
    return {};
}

void add(const QStringList &files)
{
    // One set serves the whole process, and the lock is held for the entire loop, so two threads
    // cannot both add the same file.
    static QMutex mutex;
    static QSet<QString> added;
    const QMutexLocker lock(&mutex);
    for (const QString &file : files) {
        if (added.contains(file))
            continue;
        // A negative id means failure; the file stays out of the set, so a later call tries it
        // again.
        if (QFontDatabase::addApplicationFont(file) < 0)
            logger().warning(QVariantList{QStringLiteral("font not added"), file});
        else
            added.insert(file);
    }
}

} // namespace qx::skinFonts
