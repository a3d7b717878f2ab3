#pragma once

namespace qx {

// The application id this executable was built for, e.g.
// "com.zentari.quarnixvpn". Each flavour's executable links its own
// generated definition; everything else is shared.
const char *flavourApplicationId();

} // namespace qx
