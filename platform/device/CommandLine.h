#pragma once

#include "device/ProgramOptions.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace device {

// Reads the simulated phone's command line:
//   tavrin [--device DIR] [--backend PATH] [--settings FILE] [--script FILE] [--window | --no-window]
//          [--record DIR] [--location LAT,LON] [--deny-location]
// The defaults live in the user's data folder ($XDG_DATA_HOME/tavrin, else ~/.local/share/tavrin):
// one device folder, and one store shared by every device.
class CommandLine {
public:
    // The options, or nothing after printing the help (`exitCode` 0) or a usage error (`exitCode` 2).
    static std::optional<ProgramOptions> parse(int argc, char** argv, std::ostream& out, std::ostream& errors,
                                               int& exitCode);

    static std::filesystem::path dataFolder();
    // Whether the environment names a display the window can open on.
    static bool displayPresent();
};

} // namespace device
