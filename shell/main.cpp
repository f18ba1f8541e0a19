// The tavrin program: the simulated phone reads its command line, then starts the application's own
// entry point under a script, the terminal shell or the phone's window.
#include "device/Program.h"
#include "shell/ApplicationMain.h"

int main(int argc, char** argv) {
    return device::Program::run(argc, argv, tavrinApplicationMain);
}
