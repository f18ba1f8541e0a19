/*
 * Implements the multi-line text view on top of ScrollView. Edits and responder changes follow the
 * field's order: ask the delegate, change state, tell the delegate, then post. Layout wraps the
 * text at the view width minus the container insets and line padding, and caretRect places the
 * insertion point in content coordinates. followText ties these together by resizing the content
 * to the text and scrolling the caret into view. It runs after text changes, bounds changes and
 * the start of editing, but does nothing until editing has begun at least once.
 */
#include "ui/TextView.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "graphics/TextLayout.h"
#include "ui/Appearance.h"
#include "ui/Coder.h"
#include "ui/Keyboard.h"
#include "ui/TextEditing.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui {

// Differs from the field with a 12-point font and a white background by default.
TextView::TextView() : StyledText(graphics::Font("HelveticaNeue", 12)) {
    setBackgroundColor(graphics::Color::whiteColor());
    if (auto tint = appearance().tintColor())
        setTintColor(*tint);
}

std::shared_ptr<TextView> TextView::create(const graphics::Rect& frame) {
    auto view = std::shared_ptr<TextView>(new TextView());
    view->setFrame(frame);
    return view;
}

std::shared_ptr<TextView> TextView::createWithCoder(const Coder& coder) {
    return decode(std::shared_ptr<TextView>(new TextView()), coder);
}

Appearance& TextView::appearance() {
    return Appearance::forClass("TextView");
}

void TextView::setText(const std::string& text) {
    StyledText::setText(text);
    m_selection.reset();
    // Refits the content only if editing has begun at some point; otherwise followText returns at
    // once.
    followText();
}

graphics::TextStyle TextView::textStyle() const {
    return baseTextStyle();
}

double TextView::textWidth(double viewWidth) const {
    // Never below 1, so layout always gets a positive width. A 100-wide view with the default
    // insets wraps at 100 − 0 − 0 − 10 = 90.
    return std::max(1.0, viewWidth - m_textContainerInset.left - m_textContainerInset.right -
                             2 * LineFragmentPadding);
}

graphics::Size TextView::sizeThatFits(graphics::Size size) const {
    auto fitted = graphics::TextLayout::sizeThatFits(text(), textStyle(), textWidth(size.width));
    // The width the text takes (its widest line), not the width offered: a short chat bubble is narrow.
    return {fitted.width + m_textContainerInset.left + m_textContainerInset.right + 2 * LineFragmentPadding,
            fitted.height + m_textContainerInset.top + m_textContainerInset.bottom};
}

graphics::Rect TextView::caretRect() const {
    auto selection = selectedRange();
    // Measures the text up to the selection's end, converted to a UTF-8 byte offset for substr, so
    // the caret sits after the last character of that prefix.
    auto end = foundation::Text::utf8OffsetOfUtf16(text(), selection.location + selection.length);
    auto caret = graphics::TextLayout::insertionPointAfter(text().substr(0, end), textStyle(),
                                                           textWidth(bounds().width()));
    // Shifts layout coordinates by the left inset plus the padding, and by the top inset. The
    // rectangle has zero width.
    return {m_textContainerInset.left + LineFragmentPadding + caret.x(), m_textContainerInset.top + caret.y(),
            0, caret.height()};
}

void TextView::followText() {
    if (!m_followsText)
        return;
    auto size = bounds().size;
    // The content height follows the text at the current width, so the scroll limits used below
    // are up to date.
    setContentSize({size.width, sizeThatFits({size.width, 0}).height});
    auto offset = contentOffset();
    double target = offset.y;
    if (m_editing) {
        auto caret = caretRect();
        double bottom = caret.maxY() + m_textContainerInset.bottom;
        // Scrolls down just enough to show the caret's bottom plus the inset. With caret maxY 300,
        // inset 8, view height 200 and offset 50, the target is 108.
        if (bottom > target + size.height)
            target = bottom - size.height;
        // Then scrolls up if the caret's top, less the inset, is above the target. This step wins,
        // so a caret taller than the view shows its top.
        target = std::min(target, caret.minY() - m_textContainerInset.top);
    }
    // The target is clamped to the scroll range, so short text never scrolls past its start or
    // end.
    target = std::clamp(target, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({offset.x, target});
}

void TextView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    // A width change re-wraps the text, so the content size and offset are recomputed.
    followText();
}

bool TextView::canBecomeFirstResponder() const {
    // Refuses when hidden or not editable. Unlike the field, the enabled state is not checked.
    return m_editable && !isHidden();
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    auto window = this->window();
    if (!window || !canBecomeFirstResponder())
        return false;
    auto self = std::static_pointer_cast<TextView>(shared_from_this());
    if (auto delegate = this->delegate(); delegate && !delegate->textViewShouldBeginEditing(self))
        return false;
    if (!window->takeFirstResponder(self))
        return false;
    m_editing = true;
    // Once set, this flag is never cleared in this file, so followText keeps working after editing
    // ends.
    m_followsText = true;
    m_selection.reset();
    // Scrolls the caret into view before delegates and observers run; after the reset, the caret
    // is at the end of the text.
    followText();
    if (auto delegate = this->delegate())
        delegate->textViewDidBeginEditing(self);
    foundation::NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, self);
    // Checked again because the callbacks above may have moved first responder elsewhere.
    if (isFirstResponder())
        window->keyboard()->show();
    return true;
}

bool TextView::resignFirstResponder() {
    return resignEditing(false);
}

bool TextView::resignEditing(bool force) {
    if (!isFirstResponder())
        return true;
    auto self = std::static_pointer_cast<TextView>(shared_from_this());
    // With force set, the delegate's should-end answer is ignored.
    if (auto delegate = this->delegate(); !force && delegate && !delegate->textViewShouldEndEditing(self))
        return false;
    auto window = this->window();
    window->setFirstResponder(nullptr);
    m_editing = false;
    if (auto delegate = this->delegate())
        delegate->textViewDidEndEditing(self);
    foundation::NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, self);
    // The keyboard stays up during a hand-over, or when another responder already took over.
    if (!window->isHandingOver() && !window->firstResponder())
        window->keyboard()->hide();
    return true;
}

bool TextView::handleTap(graphics::Point) {
    if (m_editable)
        becomeFirstResponder();
    return true;
}

TextRange TextView::selectedRange() const {
    // An unset selection means the end of the text. A stored selection is clamped because the text
    // may have shrunk.
    return m_selection ? TextEditing::clamp(*m_selection, text()) : TextEditing::endOf(text());
}

bool TextView::replaceText(TextRange range, const std::string& replacement) {
    // Clamped before the delegate sees the range, so the delegate gets the range that is actually
    // replaced.
    range = TextEditing::clamp(range, text());
    auto self = std::static_pointer_cast<TextView>(shared_from_this());
    if (auto delegate = this->delegate();
        delegate && !delegate->textViewShouldChangeTextInRangeReplacementText(self, range, replacement))
        return false;
    storeText(foundation::Text::replacingUtf16Range(text(), range.location, range.length, replacement));
    m_selection = TextRange{range.location + foundation::Text::utf16Length(replacement), 0};
    // Scrolls before textViewDidChange, so the delegate already sees the new content size and
    // offset.
    followText();
    if (auto delegate = this->delegate())
        delegate->textViewDidChange(self);
    foundation::NotificationCenter::defaultCenter().post(TextDidChangeNotification, self);
    return true;
}

void TextView::pressReturn() {
    // Goes through insertText, so the newline replaces any selection and the delegate can veto it.
    // Unlike the field, no control event is sent.
    insertText("\n");
}

std::string TextView::elementKind() const {
    auto kind = View::elementKind();
    // A more specific kind from the base class is kept; only an empty or generic "view" becomes
    // "text".
    return kind.empty() || kind == "view" ? "text" : kind;
}

bool TextView::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    // Shared text properties are tried first, then the three view properties. Anything else goes
    // to ScrollView, whose result is returned.
    if (applyTextProperty(name, value, coder))
        return true;
    if (name == "editable")
        m_editable = coder.boolean(value, name);
    else if (name == "textContainerInset")
        m_textContainerInset = coder.insets(value, name);
    else if (name == "returnKeyType")
        m_returnKeyType = coder.returnKeyType(value, name);
    else
        return ScrollView::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
