#include "device/Element.h"

namespace device {

std::string Element::describe() const {
    std::string line = kind + ": ";
    if (text.empty() && !hint.empty())
        return line + "(" + hint + ")";
    if (text.empty() && !accessibilityLabel.empty())
        return line + "[" + accessibilityLabel + "]";
    return line + text;
}

} // namespace device
