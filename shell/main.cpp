// The tavrin program: one simulated phone running the application.
//
// Until the device layer has its own command-line runner (interactive shell, scripts, window), this
// reads the phone's options itself, launches the application on a device, lets it settle and prints
// the screen as text.
#include "backend/Client.h"
#include "device/Device.h"
#include "device/Driver.h"
#include "shell/ApplicationClasses.h"
#include "shell/ApplicationMain.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

std::filesystem::path dataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "tavrin";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "tavrin";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App options{"Tavrin on a simulated phone"};
    options.allow_extras();
    std::filesystem::path deviceFolder = dataFolder() / "device";
    std::filesystem::path backendPath = dataFolder() / "store.sqlite";
    std::string settingsFile;
    options.add_option("--device", deviceFolder, "one phone's local state");
    options.add_option("--backend", backendPath, "the embedded store, shared by every phone");
    options.add_option("--settings", settingsFile, "the settings file");
    CLI11_PARSE(options, argc, argv);

    try {
        std::filesystem::create_directories(backendPath.parent_path());
        device::Device device(deviceFolder);
        backend::Client::install(backend::Client::create(backendPath, deviceFolder));
        installSettingsFromArguments(argc, argv, std::cerr);
        registerApplicationClasses();
        device.launch("AppDelegate");
        std::cout << device.driver().describeScreen();
        backend::Client::reset();
    } catch (const std::exception& error) {
        std::cerr << "tavrin: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
