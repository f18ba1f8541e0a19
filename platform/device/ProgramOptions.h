#pragma once

#include "location/Position.h"

#include <filesystem>
#include <optional>
#include <string>

namespace device {

// The simulated phone's command line, read by CommandLine.
struct ProgramOptions {
    enum class WindowChoice { Automatic, Window, NoWindow };

    std::filesystem::path deviceFolder;
    std::filesystem::path backendPath;
    std::optional<std::filesystem::path> settingsFile; // read by the application itself
    std::optional<std::string> scriptFile;             // "-" is standard input
    WindowChoice window = WindowChoice::Automatic;
    std::optional<std::filesystem::path> recordFolder;
    std::optional<location::Position> location;
    bool denyLocation = false;
    // The phone's camera takes this picture (read again at each shot); no camera without it.
    std::optional<std::filesystem::path> cameraFile;

    // A window when asked for, or when a display is there and neither a script nor --no-window says
    // otherwise.
    bool wantsWindow(bool displayPresent) const;
};

} // namespace device
