/*
 * Describes an element as its kind and escaped text; an empty text falls back to its parenthesised
 * placeholder, then its bracketed accessibility label.
 */
#include "device/Element.h"

#include "device/TerminalText.h"

namespace device {

std::string Element::describe() const {
    std::string line = kind + ": ";
    if (text.empty() && !hint.empty())
        return line + "(" + TerminalText::escaped(hint) + ")";
    if (text.empty() && !accessibilityLabel.empty())
        return line + "[" + TerminalText::escaped(accessibilityLabel) + "]";
    return line + TerminalText::escaped(text);
}

} // namespace device
