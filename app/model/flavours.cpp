/*
 * Maps an application id to a flavour id, and that id to a display name, a home skin and a colour
 * scheme. The lookups are exact and case-sensitive against fixed tables, share no changing state
 * and may be called in any order. An unknown id is no error: it gets its own text as name, the
 * PageMain skin and the swatch colours.
 */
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
struct DisplayName {
    const char *flavour;
    const char *name;
};
constexpr DisplayName kDisplayNames[] = {
    {"quarnixvpn", "Quarnix VPN"},   {"bellothvpn", "Belloth VPN"}, {"driskelvpn", "Driskel VPN"},
    {"fennoxvpn", "Fennox VPN"},     {"joltrinvpn", "Joltrin VPN"}, {"marvushvpn", "Marvush VPN"},
    {"pellacorvpn", "Pellacor VPN"}, {"vpnsorvane", "Vpnsorvane"},  {"tindralvpn", "Tindral VPN"},
};
} // namespace

QString flavourIdOf(const QString &applicationId)
{
    // Works on a copy; an id without the prefix comes back whole and then meets the fallbacks of
    // the lookups below.
    return QString(applicationId).remove(QLatin1String(kVendorPrefix));
}

QString displayNameFor(const QString &flavourId)
{
    for (const auto &row : kDisplayNames)
        if (flavourId == QLatin1String(row.flavour))
            return QString::fromLatin1(row.name);
    return flavourId;
}

HomeSkin homeSkinFor(const QString &flavourId)
{
    // The three lists have no id in common, so the order of these tests does not affect the
    // result.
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
    // PageMain leaves the switch for the shared return below, which also covers a value outside
    // the enumeration.
    case HomeSkin::PageMain: break;
    }
    return QStringLiteral("PageMain");
}

ColourScheme colourSchemeFor(const QString &flavourId)
{
    // Uses the same list as the ZephyxVpnExample skin, so adding a flavour there changes both its
    // skin and its colours.
    if (kExampleFlavours.contains(flavourId))
        return {true, kLightBlue900, 0};
    return {false, kSwatchBase, kSwatchBase};
}

} // namespace qx
