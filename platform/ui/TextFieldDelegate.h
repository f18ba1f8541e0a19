/*
 * Callbacks a text field makes around editing. The should- methods can veto beginning, ending,
 * changing and returning; the did- methods report what happened.
 */
#pragma once

#include "ui/TextInputTraits.h"

#include <memory>
#include <string>

namespace ui {

class TextField;

// Every operation is optional; the defaults allow everything.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(const std::shared_ptr<TextField>&) { return true; }
    virtual void textFieldDidBeginEditing(const std::shared_ptr<TextField>&) {}
    virtual bool textFieldShouldEndEditing(const std::shared_ptr<TextField>&) { return true; }
    virtual void textFieldDidEndEditing(const std::shared_ptr<TextField>&) {}
    // Receives the range already clamped to the text, in UTF-16 units. Returning false leaves both
    // the text and the selection unchanged.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<TextField>&,
                                                                         TextRange, const std::string&) {
        return true;
    }
    virtual bool textFieldShouldClear(const std::shared_ptr<TextField>&) { return true; }
    // Returning false only stops the field from sending EditingDidEndOnExit.
    virtual bool textFieldShouldReturn(const std::shared_ptr<TextField>&) { return true; }
};

} // namespace ui
