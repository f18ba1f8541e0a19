#pragma once

#include "graphics/TextStyle.h"
#include "ui/ScrollView.h"
#include "ui/StyledText.h"
#include "ui/TextInput.h"
#include "ui/TextInputTraits.h"
#include "ui/TextViewDelegate.h"

#include <string>

namespace ui {

class Appearance;

// Editable text on several lines. The return key is "\n" typed through the delegate. User edits go
// through the delegate (should-change), change the text, call textViewDidChange and post
// TextDidChangeNotification with the text view as object; setting the text in code (setText, which a
// subclass may override) does none of that.
class TextView : public ScrollView, public TextInput, public StyledText {
public:
    static std::shared_ptr<TextView> create(const graphics::Rect& frame = {});
    static std::shared_ptr<TextView> createWithCoder(const Coder& coder);
    static Appearance& appearance();

    static inline const std::string TextDidBeginEditingNotification =
        "TextViewTextDidBeginEditingNotification";
    static inline const std::string TextDidChangeNotification = "TextViewTextDidChangeNotification";
    static inline const std::string TextDidEndEditingNotification = "TextViewTextDidEndEditingNotification";

    // Also forgets the selection.
    void setText(const std::string& text) override;
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    ReturnKeyType returnKeyType() const override { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    // The space between the view's edges and its text (8 above and below, none at the sides, plus the
    // 5-point line padding on each side).
    graphics::EdgeInsets textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(const graphics::EdgeInsets& inset) { m_textContainerInset = inset; }
    static constexpr double LineFragmentPadding = 5;
    bool isEditing() const { return m_editing; }
    graphics::TextStyle textStyle() const;

    std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<TextViewDelegate>& delegate) { m_delegate = delegate; }

    // The size the text needs when it wraps at the given width, height unbounded: its widest line and
    // its lines' height, insets and padding included. Narrower than the given width for short text.
    graphics::Size sizeThatFits(graphics::Size size) const override;
    // Where the insertion point stands, in content coordinates: after the selection, on its line. Its
    // width is 0.
    graphics::Rect caretRect() const;

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool handleTap(graphics::Point point) override;
    bool recognizesOwnTaps() const override { return isEditable() && !isHidden(); }

    void pressReturn() override;
    const std::string& currentText() const override { return text(); }
    TextRange selectedRange() const override;
    void setSelectedRange(TextRange range) override { m_selection = range; }

    std::string elementKind() const override;
    std::string elementText() const override { return text(); }

protected:
    TextView();
    bool replaceText(TextRange range, const std::string& replacement) override;
    bool resignEditing(bool force) override;
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;
    void boundsSizeDidChange() override;

private:
    // The width the text wraps at in a view of that width.
    double textWidth(double viewWidth) const;
    // Once editing has begun, keeps the content size with the text and the offset within it, and while
    // editing scrolls the least distance that shows the caret's line with the insets around it, as a
    // phone's text view does. Only what is shown moves. Text views never edited (chat bubbles) are not
    // measured for it.
    void followText();

    bool m_editable = true;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    KeyboardType m_keyboardType = KeyboardType::Default;
    graphics::EdgeInsets m_textContainerInset{8, 0, 8, 0};
    std::optional<TextRange> m_selection;
    bool m_editing = false;
    bool m_followsText = false;
    std::weak_ptr<TextViewDelegate> m_delegate;
};

} // namespace ui
