#pragma once

namespace picker {

// Wheel draws the items as if on a turning drum; flat draws them side by side as they are.
enum class PickerViewStyle { Wheel, Flat };

} // namespace picker
