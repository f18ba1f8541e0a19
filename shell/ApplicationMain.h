#pragma once

#include <iosfwd>

// The application's entry point, started by the device layer once it has read its command line:
// loads this run's settings, registers the application's classes and runs the event loop with
// AppDelegate. Returns what the event loop returns.
int tavrinApplicationMain(int argc, char** argv);

// Loads the settings named by "--settings FILE" among the arguments (else the default settings file,
// created with fresh values on a first run), reports every problem on `errors` by the setting's name
// only, and makes them this run's settings. Nothing here stops the launch.
void installSettingsFromArguments(int argc, char** argv, std::ostream& errors);
