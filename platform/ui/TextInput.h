#pragma once

#include "ui/TextInputTraits.h"

#include <string>

namespace ui {

// What the keyboard (the driver, the interactive shell) types into: the first responder when it is a
// text field or a text view. Every key press becomes one replacement of a range of the text, which the
// input checks with its delegate first; a refused edit leaves the text and everything else as it was.
class TextInput {
public:
    virtual ~TextInput() = default;

    // Replaces the selection (the insertion point at the end by default) with the text: one key press.
    // Returns whether the edit was made.
    bool insertText(const std::string& text);
    // Deletes the selection, or the character before the insertion point.
    bool deleteBackward();
    // Replaces the whole text with nothing, as one edit.
    bool clearText();
    // The return key.
    virtual void pressReturn() = 0;

    virtual const std::string& currentText() const = 0;
    // What the keyboard's return key says while this input is first responder.
    virtual ReturnKeyType returnKeyType() const = 0;
    // The selection in UTF-16 units; an empty range is the insertion point.
    virtual TextRange selectedRange() const = 0;
    virtual void setSelectedRange(TextRange range) = 0;

protected:
    // One edit by the user: asks the delegate, replaces the range, moves the insertion point after the
    // replacement and tells whoever listens. Returns whether the edit was made.
    virtual bool replaceText(TextRange range, const std::string& replacement) = 0;
};

} // namespace ui
