#pragma once

namespace picker {

// Registers the picker's view classes with the class registry ("PickerView") so that interface files
// can name them. Safe to call again.
void registerPickerClasses();

} // namespace picker
