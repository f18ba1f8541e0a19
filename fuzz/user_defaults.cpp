// The device's user defaults file, as read at launch (a damaged one is set aside).
#include "ScratchFolder.h"
#include "foundation/UserDefaults.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFolder folder;
    foundation::UserDefaults defaults(folder.holding("defaults.json", data, size));
    defaults.objectForKey("greeting");
    return 0;
}
