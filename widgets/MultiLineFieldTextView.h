#pragma once

#include "ui/TextView.h"

#include <memory>
#include <string>

namespace foundation {
struct Notification;
}

namespace ui {
class Label;
}

// A bordered, rounded multi-line text input with a grey italic placeholder line. The placeholder fades
// out and rises 10 points when the user starts typing, and fades back in and drops back when the user
// empties the field. Setting the text in code shows or hides it at once, without moving it.
//
// Built only from interface files (createWithCoder); the class registry names it
// "MultiLineFieldTextView".
class MultiLineFieldTextView : public ui::TextView {
public:
    static std::shared_ptr<MultiLineFieldTextView> createWithCoder(const ui::Coder& coder);
    ~MultiLineFieldTextView() override;

    static constexpr double PlaceholderAnimationDuration = 0.3;
    static constexpr double PlaceholderRise = 10;

    std::shared_ptr<ui::Label> placeholderLabel() const { return m_placeholderLabel; }
    void setPlaceholderText(const std::string& text);
    // Stores the text, then shows the placeholder when the text is empty and hides it otherwise, at
    // once and where it stands.
    void setText(const std::string& text) override;
    bool isPlaceholderLabelVisible() const;

    void setupView();
    void addPlaceholderLabel();
    // The handler of this field's own text-did-change notification (user edits only).
    void textFieldDidChange(const foundation::Notification& notification);
    // True: fade in at the home position; false: fade out 10 points higher.
    void animatePlaceholderLabelUpwards(bool upwards);

private:
    MultiLineFieldTextView() = default;

    std::shared_ptr<ui::Label> m_placeholderLabel;
};
