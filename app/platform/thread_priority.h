#pragma once

namespace qx {

// Lets the calling thread yield the processor to every thread of normal
// priority: for work that must not slow down the start of the window. Where
// the system offers no such thing this does nothing.
void lowerCurrentThreadPriority();

} // namespace qx
