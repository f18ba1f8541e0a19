#include <gtest/gtest.h>

// Fontconfig keeps a few bytes of its configuration unreachable for the life of the process (its own
// fault, not ours); the leak checker is told so, for every test executable.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
