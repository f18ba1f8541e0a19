#pragma once

// A small application for driving the toolkit end to end: two tabs ("Notes", "About"); the notes
// screen comes from its interface file in tests/device/interface.
void registerSampleApp();
