#pragma once

#include <functional>

namespace device {

// Runs the application's own entry point on the device. The entry point runs the main loop until the
// application quits; a front end (script, shell, window) does its work on that loop through
// `whileRunning`, which runs once the application has launched.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;

    // Starts the application and returns when it has quit (and has been settled after it).
    virtual void runApplication(std::function<void()> whileRunning) = 0;
    // Ends the running application: its entry point returns once the current task is done.
    virtual void quitApplication() = 0;
};

} // namespace device
