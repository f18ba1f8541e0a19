#pragma once

// Registers the application's classes that are looked up by name (the application delegate, and the
// custom views interface files name) in the class registry. Safe to call more than once.
void registerApplicationClasses();
