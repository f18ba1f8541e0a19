#pragma once

#include "graphics/Geometry.h"

#include <cstddef>
#include <memory>

namespace picker {

class PickerView;

// Every operation is optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // Space around an item's text: the item is wider by twice the width, its label taller by twice the
    // height. None by default.
    virtual graphics::Size pickerViewMarginForItem(const std::shared_ptr<PickerView>&, std::size_t) {
        return {};
    }
    // An item was selected: by the user, or in code through selectItem.
    virtual void pickerViewDidSelectItem(const std::shared_ptr<PickerView>&, std::size_t) {}
};

} // namespace picker
