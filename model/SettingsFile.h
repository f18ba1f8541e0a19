#pragma once

#include "model/Settings.h"

#include <filesystem>
#include <string>
#include <vector>

// The settings file: JSON, readable only by its owner. A first run without one writes one with fresh
// values. Problems are collected as lines for the terminal; they name settings, never their values,
// and none of them stops the launch.
class SettingsFile {
public:
    struct Loaded {
        Settings settings;
        // One line per problem, for standard error.
        std::vector<std::string> problems;
        bool created = false;
    };

    // $XDG_CONFIG_HOME/tavrin/settings.json, else ~/.config/tavrin/settings.json.
    static std::filesystem::path defaultPath();

    // Reads the file, or creates it with generated values when there is none. A damaged file is left
    // as it is (nothing of it is lost) and the services get no usable values.
    static Loaded loadOrCreate(const std::filesystem::path& file);

    // Writes atomically (temporary file, fsync, rename) with mode 0600. False with a message when the
    // file cannot be written.
    static bool write(const std::filesystem::path& file, const Settings& settings, std::string& error);
};
