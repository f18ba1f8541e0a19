#pragma once

namespace ui {

// Registers the toolkit's view classes with the class registry under their plain names ("View",
// "Label", "Button", ...) so that interface files can name them. Safe to call again.
void registerBuiltInClasses();

} // namespace ui
