#include "heap_tuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qx {

void giveLargeBlocksBack()
{
#if defined(__GLIBC__)
    // Setting the threshold also stops the library from moving it.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

} // namespace qx
