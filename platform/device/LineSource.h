#pragma once

#include <string>
#include <vector>

namespace device {

// Where the interactive shell's command lines come from. Polled from the main loop, never blocking,
// so the application keeps running while the user types.
class LineSource {
public:
    virtual ~LineSource() = default;

    // The lines completed since the last call (without their line ends).
    virtual std::vector<std::string> takeLines() = 0;
    // Whether the input has ended (end of file, Ctrl-D).
    virtual bool atEnd() const = 0;
    // A line the shell ran that may be offered again later (a line editor's history); the shell never
    // passes a line that typed into a secure text field.
    virtual void remember(const std::string&) {}
    // The output is about to be written: a line editor clears its prompt, and shows it again after.
    virtual void beginOutput() {}
    virtual void endOutput() {}
};

} // namespace device
