/*
 * Translates the VPN plugin's tunnel state and the model's account type into the enums QML
 * compares against. The switches have no default, so compilers can warn about an unhandled
 * enumerator; a value outside the list falls back to Disconnected or NotLogin.
 */
#include "view_types.h"

namespace qx {

Tunnel::State Tunnel::of(zephyx::ZephyxVpnState state)
{
    switch (state) {
    case zephyx::ZephyxVpnState::disconnected: return State::Disconnected;
    case zephyx::ZephyxVpnState::connecting: return State::Connecting;
    case zephyx::ZephyxVpnState::connected: return State::Connected;
    case zephyx::ZephyxVpnState::disconnecting: return State::Disconnecting;
    case zephyx::ZephyxVpnState::error: return State::Error;
    }
    return State::Disconnected;
}

AccountKind::Type AccountKind::of(Account::Type type)
{
    switch (type) {
    case Account::Type::NotLogin: return Type::NotLogin;
    case Account::Type::FreeUser: return Type::FreeUser;
    case Account::Type::VIP: return Type::VIP;
    case Account::Type::ExpiredVIP: return Type::ExpiredVIP;
    case Account::Type::InfinityVIP: return Type::InfinityVIP;
    }
    return Type::NotLogin;
}

} // namespace qx
