/*
 * Implements the single-line field. The responder methods move it in and out of editing in a fixed
 * order: ask the delegate, change state, tell the delegate, post a notification, then send a
 * control event. Keyboard edits reach replaceText through the TextInput helpers; it clamps the
 * range, asks the delegate, stores the text and puts the insertion point after the new text. The
 * selection is optional: while unset it means the end of the text, and setText or beginning to
 * edit clears it. applyProperty decodes interface-file properties and falls back to the
 * styled-text and Control handlers.
 */
#include "ui/TextField.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "graphics/TextLayout.h"
#include "ui/Appearance.h"
#include "ui/Coder.h"
#include "ui/Keyboard.h"
#include "ui/TextEditing.h"
#include "ui/Window.h"

namespace ui {

// Uses a 17-point font by default. The per-class appearance's tint, when one is set, is copied
// here at construction.
TextField::TextField() : StyledText(graphics::Font("HelveticaNeue", 17)) {
    if (auto tint = appearance().tintColor())
        setTintColor(*tint);
}

std::shared_ptr<TextField> TextField::create(const graphics::Rect& frame) {
    auto field = std::shared_ptr<TextField>(new TextField());
    field->setFrame(frame);
    return field;
}

std::shared_ptr<TextField> TextField::createWithCoder(const Coder& coder) {
    return decode(std::shared_ptr<TextField>(new TextField()), coder);
}

Appearance& TextField::appearance() {
    return Appearance::forClass("TextField");
}

void TextField::setText(const std::string& text) {
    StyledText::setText(text);
    m_selection.reset();
}

bool TextField::canBecomeFirstResponder() const {
    return isEnabled() && !isHidden();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    auto window = this->window();
    if (!window || !canBecomeFirstResponder())
        return false;
    // The cast needs the object to be owned by a shared_ptr, which both factories arrange.
    // Delegates and notifications receive this pointer.
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldBeginEditing(self))
        return false;
    // The delegate is asked before the window takes the responder. If the window refuses, no state
    // changes and nothing is posted.
    if (!window->takeFirstResponder(self))
        return false;
    m_editing = true;
    m_selection.reset();
    if (auto delegate = this->delegate())
        delegate->textFieldDidBeginEditing(self);
    foundation::NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, self);
    sendActionsForControlEvents(ControlEvents::EditingDidBegin);
    // Checked again because the delegate, observers or action targets called above may already
    // have moved first responder elsewhere.
    if (isFirstResponder())
        window->keyboard()->show();
    return true;
}

bool TextField::resignFirstResponder() {
    return resignEditing(false);
}

// With force set, the delegate's should-end answer is ignored; resignFirstResponder passes false.
bool TextField::resignEditing(bool force) {
    if (!isFirstResponder())
        return true;
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    if (auto delegate = this->delegate(); !force && delegate && !delegate->textFieldShouldEndEditing(self))
        return false;
    auto window = this->window();
    // The window's responder is cleared before anyone is told, so delegates and observers already
    // see the field as no longer first responder.
    window->setFirstResponder(nullptr);
    m_editing = false;
    if (auto delegate = this->delegate())
        delegate->textFieldDidEndEditing(self);
    foundation::NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, self);
    sendActionsForControlEvents(ControlEvents::EditingDidEnd);
    // The keyboard stays up while the window is handing over, or when another responder took over
    // during the callbacks above.
    if (!window->isHandingOver() && !window->firstResponder())
        window->keyboard()->hide();
    return true;
}

bool TextField::handleTap(graphics::Point) {
    if (isEnabled())
        becomeFirstResponder();
    return true;
}

TextRange TextField::selectedRange() const {
    // An unset selection is the insertion point at the end, so typing into a fresh field appends.
    // A stored selection is clamped because the text may have shrunk since it was set.
    return m_selection ? TextEditing::clamp(*m_selection, text()) : TextEditing::endOf(text());
}

bool TextField::replaceText(TextRange range, const std::string& replacement) {
    // The range is clamped before the delegate sees it, so the delegate gets the range that is
    // actually replaced.
    range = TextEditing::clamp(range, text());
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    if (auto delegate = this->delegate();
        delegate &&
        !delegate->textFieldShouldChangeCharactersInRangeReplacementString(self, range, replacement))
        return false;
    storeText(foundation::Text::replacingUtf16Range(text(), range.location, range.length, replacement));
    // The insertion point lands after the replacement: replacing {2, 3} with "ab" leaves {4, 0}.
    m_selection = TextRange{range.location + foundation::Text::utf16Length(replacement), 0};
    foundation::NotificationCenter::defaultCenter().post(TextDidChangeNotification, self);
    sendActionsForControlEvents(ControlEvents::EditingChanged);
    return true;
}

// Sends EditingDidEndOnExit when the delegate agrees or there is no delegate. The field does not
// resign here.
void TextField::pressReturn() {
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    bool proceed = true;
    if (auto delegate = this->delegate())
        proceed = delegate->textFieldShouldReturn(self);
    if (proceed)
        sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
}

graphics::Size TextField::intrinsicContentSize() const {
    auto size = graphics::TextLayout::measure(text().empty() ? m_placeholder : text(), font());
    // When the field is empty, the placeholder is measured instead, so it still sizes to its hint.
    // Each dimension gets 8 points of padding, so 100x20 text gives 108x28.
    return {size.width + 8, size.height + 8};
}

std::string TextField::elementKind() const {
    auto kind = View::elementKind();
    // A more specific kind reported by the base class is kept; only an empty or generic "view"
    // becomes "field".
    return kind.empty() || kind == "view" ? "field" : kind;
}

std::string TextField::elementText() const {
    if (!m_secure)
        return text();
    // A password is never shown, described or matched: one dot per character.
    std::string dots;
    // Adds one bullet per UTF-16 unit, so an emoji shows as two dots.
    for (std::size_t i = 0; i < foundation::Text::utf16Length(text()); ++i)
        dots += "\u2022";
    return dots;
}

bool TextField::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    if (applyTextProperty(name, value, coder))
        return true;
    // Shared text properties are tried first. Unknown names fall through to
    // Control::applyProperty, whose result is returned.
    if (name == "placeholder")
        m_placeholder = coder.string(value, name);
    else if (name == "secureTextEntry")
        m_secure = coder.boolean(value, name);
    else if (name == "keyboardType") {
        auto text = coder.string(value, name);
        if (text == "email")
            m_keyboardType = KeyboardType::EmailAddress;
        else if (text == "number")
            m_keyboardType = KeyboardType::NumberPad;
        else if (text == "url")
            m_keyboardType = KeyboardType::URL;
        else if (text == "default")
            m_keyboardType = KeyboardType::Default;
        else
            coder.fail("'keyboardType' must be default, email, number or url");
    } else if (name == "returnKeyType")
        m_returnKeyType = coder.returnKeyType(value, name);
    else if (name == "borderStyle") {
        auto text = coder.string(value, name);
        if (text == "roundedRect")
            m_borderStyle = TextFieldBorderStyle::RoundedRect;
        else if (text == "line")
            m_borderStyle = TextFieldBorderStyle::Line;
        else if (text == "none")
            m_borderStyle = TextFieldBorderStyle::None;
        else
            coder.fail("'borderStyle' must be none, line or roundedRect");
    } else
        return Control::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
