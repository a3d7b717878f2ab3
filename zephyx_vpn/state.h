#pragma once

#include <QString>

#include <optional>

namespace zephyx {

// Tunnel state; the integer on the channel is the position.
enum class ZephyxVpnState { disconnected, connecting, connected, disconnecting, error };

// The tunnel's last error; the integer on the channel is the position.
enum class CharonErrorState {
    NO_ERROR,
    AUTH_FAILED,
    PEER_AUTH_FAILED,
    LOOKUP_FAILED,
    UNREACHABLE,
    GENERIC_ERROR,
    PASSWORD_MISSING,
    CERTIFICATE_UNAVAILABLE,
};

constexpr int kZephyxVpnStateCount = 5;
constexpr int kCharonErrorStateCount = 8;

// Value names: "connected", "AUTH_FAILED".
QString name(ZephyxVpnState s);
QString name(CharonErrorState e);

// Stored text forms: "ZephyxVpnState.connected", "CharonErrorState.NO_ERROR".
QString textForm(ZephyxVpnState s);
QString textForm(CharonErrorState e);

// Read a stored text form back; empty for a text that names no value.
std::optional<ZephyxVpnState> zephyxVpnStateFromText(const QString &text);
std::optional<CharonErrorState> charonErrorStateFromText(const QString &text);

// Channel positions; empty when out of range.
std::optional<ZephyxVpnState> zephyxVpnStateAt(qint64 position);
std::optional<CharonErrorState> charonErrorStateAt(qint64 position);

} // namespace zephyx
