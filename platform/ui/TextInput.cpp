/*
 * Builds the keyboard's editing operations on the subclass's replaceText, so each one is a single
 * edit the delegate can veto.
 */
#include "ui/TextInput.h"

#include "foundation/Text.h"
#include "ui/TextEditing.h"

namespace ui {

bool TextInput::insertText(const std::string& text) {
    return replaceText(selectedRange(), text);
}

bool TextInput::deleteBackward() {
    auto range = selectedRange();
    if (range.length == 0)
        range = TextEditing::characterBefore(currentText(), range.location);
    if (range.length == 0)
        return false;
    return replaceText(range, "");
}

bool TextInput::clearText() {
    if (currentText().empty())
        return true;
    return replaceText({0, foundation::Text::utf16Length(currentText())}, "");
}

} // namespace ui
