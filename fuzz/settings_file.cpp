// The application's settings file, as read at every start.
#include "ScratchFolder.h"
#include "model/SettingsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFolder folder;
    SettingsFile::loadOrCreate(folder.holding("settings.json", data, size));
    return 0;
}
