/*
 * Callbacks a text view sends its delegate around editing: a should-call before beginning, ending
 * or changing text, and a did-call after each. Every default returns true or does nothing, so a
 * delegate overrides only the calls it needs.
 */
#pragma once

#include "ui/TextInputTraits.h"

#include <memory>
#include <string>

namespace ui {

class TextView;

// Every operation is optional; the defaults allow everything.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(const std::shared_ptr<TextView>&) { return true; }
    virtual void textViewDidBeginEditing(const std::shared_ptr<TextView>&) {}
    virtual bool textViewShouldEndEditing(const std::shared_ptr<TextView>&) { return true; }
    virtual void textViewDidEndEditing(const std::shared_ptr<TextView>&) {}
    // Receives the range about to be replaced and the replacement string, and accepts every change
    // by default.
    virtual bool textViewShouldChangeTextInRangeReplacementText(const std::shared_ptr<TextView>&, TextRange,
                                                                const std::string&) {
        return true;
    }
    virtual void textViewDidChange(const std::shared_ptr<TextView>&) {}
};

} // namespace ui
