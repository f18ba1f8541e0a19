#include "device/FreedMemoryPolicy.h"

#include <malloc.h>

namespace device {

void FreedMemoryPolicy::keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Fixing the trim bound also fixes the mapping bound, which glibc would otherwise move on its
    // own; both are set, so that answers of a few megabytes are reused rather than mapped afresh.
    mallopt(M_TRIM_THRESHOLD, KeptBytesPerHeap);
    mallopt(M_MMAP_THRESHOLD, OwnMappingBytes);
    // Only heaps made after this call are counted: the device calls it before its threads start.
    mallopt(M_ARENA_MAX, Heaps);
#endif
}

} // namespace device
