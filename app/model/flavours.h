#pragma once

#include <QString>

namespace qx {

inline constexpr auto kVendorPrefix = "com.zentari.";
inline constexpr auto kDefaultApplicationId = "com.zentari.quarnixvpn";

// The flavour id of an application id: the id without the vendor prefix.
QString flavourIdOf(const QString &applicationId);
// The name a flavour's build shows for itself (package information).
QString displayNameFor(const QString &flavourId);

// The home skin that a flavour shows.
enum class HomeSkin { FitnessApp, KavrinVpn, ZephyxVpnExample, PageMain };
HomeSkin homeSkinFor(const QString &flavourId);
QString homeSkinName(HomeSkin skin); // the view's name, e.g. "FitnessApp"

// The colour scheme: primary colour set explicitly (light-blue flavours) or
// the swatch built around 0xFFFAFAFA.
struct ColourScheme {
    bool lightBlue = false;
    quint32 primary = 0;    // ARGB; the explicit primary or the swatch's 500
    quint32 swatchBase = 0; // the swatch's base colour
};
ColourScheme colourSchemeFor(const QString &flavourId);

} // namespace qx
