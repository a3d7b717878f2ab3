/*
 * Turns the two state enums into text and channel integers and back. The text forms are built from
 * the name tables, and the readers compare against those same forms, so writing and reading cannot
 * drift apart. An input that matches nothing gives an empty optional.
 */
#include "state.h"

#include <array>

namespace zephyx {

namespace {
// Indexed by the enum value, so the order must be that of the declaration: connecting is 1 and
// reads kStateNames[1]. A count raised without a new name here would leave a null pointer at the
// end.
const std::array<const char *, kZephyxVpnStateCount> kStateNames = {"disconnected", "connecting", "connected",
                                                                    "disconnecting", "error"};
const std::array<const char *, kCharonErrorStateCount> kErrorNames = {
    "NO_ERROR",    "AUTH_FAILED",   "PEER_AUTH_FAILED", "LOOKUP_FAILED",
    "UNREACHABLE", "GENERIC_ERROR", "PASSWORD_MISSING", "CERTIFICATE_UNAVAILABLE"};
constexpr auto kStatePrefix = "ZephyxVpnState.";
constexpr auto kErrorPrefix = "CharonErrorState.";
} // namespace

QString name(ZephyxVpnState s) { return QString::fromLatin1(kStateNames[size_t(s)]); }
QString name(CharonErrorState e) { return QString::fromLatin1(kErrorNames[size_t(e)]); }
QString textForm(ZephyxVpnState s) { return QLatin1String(kStatePrefix) + name(s); }
QString textForm(CharonErrorState e) { return QLatin1String(kErrorPrefix) + name(e); }

std::optional<ZephyxVpnState> zephyxVpnStateFromText(const QString &text)
{
    // The match is exact and needs the prefix: "ZephyxVpnState.error" is found, a bare "error" is
    // not.
    for (int i = 0; i < kZephyxVpnStateCount; ++i)
        if (text == textForm(ZephyxVpnState(i)))
            return ZephyxVpnState(i);
    return std::nullopt;
}

std::optional<CharonErrorState> charonErrorStateFromText(const QString &text)
{
    for (int i = 0; i < kCharonErrorStateCount; ++i)
        if (text == textForm(CharonErrorState(i)))
            return CharonErrorState(i);
    return std::nullopt;
}

std::optional<ZephyxVpnState> zephyxVpnStateAt(qint64 position)
{
    // Checked in 64 bits before the cast: 4 gives error, while 5 and -1 give nothing.
    if (position < 0 || position >= kZephyxVpnStateCount)
        return std::nullopt;
    return ZephyxVpnState(position);
}

std::optional<CharonErrorState> charonErrorStateAt(qint64 position)
{
    if (position < 0 || position >= kCharonErrorStateCount)
        return std::nullopt;
    return CharonErrorState(position);
}

} // namespace zephyx
