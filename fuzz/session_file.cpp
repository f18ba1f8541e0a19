// The device's session file, as read at launch.
#include "ScratchFolder.h"
#include "backend/SessionFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one folder serves the whole run and is emptied before each input.
    static ScratchFolder folder;
    // The file takes the name the session file has inside any folder, so read finds it there.
    folder.holding(backend::SessionFile::pathIn("").filename().string(), data, size);
    if (auto contents = backend::SessionFile::read(folder.path()))
        contents->user.values();
    return 0;
}
