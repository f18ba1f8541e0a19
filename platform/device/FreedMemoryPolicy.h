#pragma once

namespace device {

// How the phone's process treats the memory it frees. A screen that shows thousands of records frees
// them all when it goes; handing those pages back to the system at once only for the next screen to
// fault them in again (a few microseconds a page) cost more than the records' own work. The process
// keeps freed memory for reuse instead, as a phone's allocator does, up to a bound per heap, and its
// threads share one heap: a find runs on whichever worker is free, and each worker with a heap of its
// own would fault in its own copy of the answer's memory the first time it runs one.
class FreedMemoryPolicy {
public:
    // Process-wide; safe to call again.
    static void keepFreedMemoryForReuse();

    // Freed memory above this, at the top of a heap, still goes back to the system.
    static constexpr int KeptBytesPerHeap = 64 * 1024 * 1024;
    // Blocks from this size on get their own mapping, returned as soon as they are freed.
    static constexpr int OwnMappingBytes = 32 * 1024 * 1024;
    static constexpr int Heaps = 1;
};

} // namespace device
