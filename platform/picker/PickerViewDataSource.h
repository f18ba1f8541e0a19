#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace picker {

class PickerView;

// The items of a horizontal picker: how many, and the text of each.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual std::size_t numberOfItemsInPickerView(const std::shared_ptr<PickerView>& pickerView) = 0;
    virtual std::string pickerViewTitleForItem(const std::shared_ptr<PickerView>& pickerView,
                                               std::size_t item) = 0;
};

} // namespace picker
