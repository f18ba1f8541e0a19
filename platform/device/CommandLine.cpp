/*
 * Turns the simulated phone's arguments into ProgramOptions, with default device and store paths
 * under the data folder. parse reads the raw flags with CLI11, then checks the location, the
 * camera picture and the script/window pairing, sending any failure through CLI11's own exit path.
 * Only after every check passes are the given text values moved into the options. wantsWindow and
 * displayPresent together choose between a window and the terminal shell.
 */
#include "device/CommandLine.h"

#include "device/DecimalNumber.h"
#include "device/PhotoLibrary.h"
#include "graphics/Image.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>

namespace device {

namespace {

// "LAT,LON" in degrees.
std::optional<location::Position> position(const std::string& text) {
    // Splits at the first comma, so "45.25,19.84" gives 45.25 and 19.84; a latitude beyond ±90 or
    // a longitude beyond ±180 gives nothing.
    auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    auto latitude = DecimalNumber::parse(text.substr(0, comma));
    auto longitude = DecimalNumber::parse(text.substr(comma + 1));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return location::Position{*latitude, *longitude};
}

// A plain file no larger than a library photo may be, holding a picture.
bool isReadablePicture(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overloads keep a missing path from throwing, and the size check comes first
    // so an oversized file is refused without being decoded.
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    auto size = std::filesystem::file_size(file, error);
    return !error && size <= PhotoLibrary::MaximumFileSize && graphics::Image::fromFile(file) != nullptr;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value;
}

} // namespace

bool ProgramOptions::wantsWindow(bool displayPresent) const {
    // A script never gets a window; otherwise --window forces one and the automatic choice follows
    // the display.
    if (scriptFile || window == WindowChoice::NoWindow)
        return false;
    return window == WindowChoice::Window || displayPresent;
}

std::filesystem::path CommandLine::dataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative data home is ignored; without HOME the current folder stands in.
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "tavrin";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "tavrin";
}

bool CommandLine::displayPresent() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

std::optional<ProgramOptions> CommandLine::parse(int argc, char** argv, std::ostream& out,
                                                 std::ostream& errors, int& exitCode) {
    ProgramOptions options;
    // Set before parsing so --device and --backend replace them only when given.
    options.deviceFolder = dataFolder() / "device";
    options.backendPath = dataFolder() / "store.sqlite";
    std::string settings, script, record, where, camera;
    bool window = false, noWindow = false;

    CLI::App app{"Tavrin on a simulated phone: a window where there is a display, else a shell on the "
                 "terminal; --script runs driver commands on a manual clock.",
                 "tavrin"};
    app.add_option("--device", options.deviceFolder,
                   "DIR: this phone's local state (defaults, session, photos)");
    app.add_option("--backend", options.backendPath, "PATH: the embedded store, shared by every phone");
    app.add_option("--settings", settings, "FILE: the application's settings file");
    app.add_option("--script", script, "FILE: run the commands in FILE (- for standard input), then exit");
    auto* windowFlag = app.add_flag("--window", window, "open the phone's window even without DISPLAY");
    app.add_flag("--no-window", noWindow, "use the terminal shell even with a display")->excludes(windowFlag);
    app.add_option("--record", record, "DIR: register the user-testing recorder, writing to DIR");
    app.add_option("--location", where, "LAT,LON: where the phone is when the application starts");
    app.add_flag("--deny-location", options.denyLocation, "the phone refuses the application its position");
    app.add_option("--camera", camera,
                   "FILE: the phone has a camera, and each photo it takes is this picture");

    try {
        app.parse(argc, argv);
        if (!where.empty()) {
            options.location = position(where);
            if (!options.location)
                throw CLI::ValidationError("--location", "needs LAT,LON in degrees, e.g. 45.25,19.84");
        }
        // A camera that could never give a picture is a mistake on the command line, said at once.
        if (!camera.empty() && !isReadablePicture(camera))
            throw CLI::ValidationError("--camera", camera + " is not a PNG or JPEG picture that can be read");
        // Only --window is refused with a script; wantsWindow ignores the choice whenever a script
        // is set.
        if (!script.empty() && window)
            throw CLI::ValidationError("--window", "a script runs without a window");
    } catch (const CLI::ParseError& error) {
        // exit prints help to out or the error to errors and returns 0 for help; any other result
        // becomes 2.
        exitCode = app.exit(error, out, errors);
        if (exitCode != 0)
            exitCode = 2;
        return std::nullopt;
    }
    // An empty string means the option was not given, so its optional stays unset.
    if (!settings.empty())
        options.settingsFile = settings;
    if (!script.empty())
        options.scriptFile = script;
    if (!record.empty())
        options.recordFolder = record;
    if (!camera.empty())
        options.cameraFile = camera;
    // The two flags cannot both be set, since --no-window excludes --window.
    options.window = window     ? ProgramOptions::WindowChoice::Window
                     : noWindow ? ProgramOptions::WindowChoice::NoWindow
                                : ProgramOptions::WindowChoice::Automatic;
    exitCode = 0;
    return options;
}

} // namespace device
