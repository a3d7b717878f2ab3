#include "flavours.h"

#include <QStringList>

namespace qx {

namespace {
constexpr quint32 kSwatchBase = 0xFFFAFAFAu;
constexpr quint32 kLightBlue900 = 0xFF01579Bu;
const QStringList kFitnessFlavours{QStringLiteral("quarnixvpn"), QStringLiteral("bellothvpn"),
                                   QStringLiteral("driskelvpn")};
const QStringList kKavrinFlavours{QStringLiteral("fennoxvpn"), QStringLiteral("joltrinvpn"),
                                  QStringLiteral("marvushvpn")};
const QStringList kExampleFlavours{QStringLiteral("pellacorvpn"), QStringLiteral("vpnsorvane")};
} // namespace

HomeSkin homeSkinFor(const QString &flavourId)
{
    if (kFitnessFlavours.contains(flavourId))
        return HomeSkin::FitnessApp;
    if (kKavrinFlavours.contains(flavourId))
        return HomeSkin::KavrinVpn;
    if (kExampleFlavours.contains(flavourId))
        return HomeSkin::ZephyxVpnExample;
    return HomeSkin::PageMain;
}

QString homeSkinName(HomeSkin skin)
{
    switch (skin) {
    case HomeSkin::FitnessApp: return QStringLiteral("FitnessApp");
    case HomeSkin::KavrinVpn: return QStringLiteral("KavrinVpn");
    case HomeSkin::ZephyxVpnExample: return QStringLiteral("ZephyxVpnExample");
    case HomeSkin::PageMain: break;
    }
    return QStringLiteral("PageMain");
}

ColourScheme colourSchemeFor(const QString &flavourId)
{
    if (kExampleFlavours.contains(flavourId))
        return {true, kLightBlue900, 0};
    return {false, kSwatchBase, kSwatchBase};
}

} // namespace qx
