#pragma once

namespace qx {

// Allocations from kOwnMappingBytes up get pages of their own, given back to
// the system when freed. The C library's default raises that threshold to
// the largest block freed so far, so a client that once held a node list
// answer of a few megabytes would keep that much resident for its whole
// run, in the holes such blocks leave in the heap. Does nothing where the C
// library has no such setting.
void giveLargeBlocksBack();
constexpr int kOwnMappingBytes = 256 * 1024;

} // namespace qx
