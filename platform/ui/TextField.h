/*
 * Declares a field that combines Control's event dispatch, TextInput's keyboard editing and
 * StyledText's text storage. Its TextInput overrides supply the text, selection and replacement
 * that insertText, deleteBackward and clearText build on. The delegate is held weakly, so it is
 * called only while something else keeps it alive.
 */
#pragma once

#include "ui/Control.h"
#include "ui/StyledText.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextInput.h"
#include "ui/TextInputTraits.h"

#include <string>

namespace ui {

class Appearance;

// One line of editable text. A tap makes it first responder (when its delegate agrees), which shows the
// keyboard. User edits go through the delegate, then post TextDidChangeNotification and send
// editing-changed; setting the text in code does neither.
class TextField : public Control, public TextInput, public StyledText {
public:
    // The constructor is protected, so these factories are how a field comes to be owned by a
    // shared_ptr, which the responder and edit methods need for shared_from_this.
    static std::shared_ptr<TextField> create(const graphics::Rect& frame = {});
    static std::shared_ptr<TextField> createWithCoder(const Coder& coder);
    // The per-class appearance (its tint is given to text fields made afterwards).
    static Appearance& appearance();

    // Begin and end are posted by the responder methods; change is posted only by user edits
    // through replaceText.
    static inline const std::string TextDidBeginEditingNotification =
        "TextFieldTextDidBeginEditingNotification";
    static inline const std::string TextDidChangeNotification = "TextFieldTextDidChangeNotification";
    static inline const std::string TextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

    // Also forgets the selection.
    void setText(const std::string& text) override;
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const override { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    TextAutocapitalization autocapitalizationType() const { return m_autocapitalization; }
    void setAutocapitalizationType(TextAutocapitalization type) { m_autocapitalization = type; }
    TextFieldBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextFieldBorderStyle style) { m_borderStyle = style; }
    bool isEditing() const { return m_editing; }

    // Returns null once the delegate is gone. Each call site checks for that and then proceeds as
    // if the delegate had allowed the change.
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<TextFieldDelegate>& delegate) { m_delegate = delegate; }

    // Responder.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool handleTap(graphics::Point point) override;
    // Uses the same test as canBecomeFirstResponder, so a disabled or hidden field does not take
    // taps for itself.
    bool recognizesOwnTaps() const override { return isEnabled() && !isHidden(); }

    // TextInput.
    void pressReturn() override;
    const std::string& currentText() const override { return text(); }
    TextRange selectedRange() const override;
    // The range is stored unclamped; selectedRange clamps it on every read.
    void setSelectedRange(TextRange range) override { m_selection = range; }

    graphics::Size intrinsicContentSize() const override;
    std::string elementKind() const override;
    std::string elementText() const override;
    std::string elementHint() const override { return m_placeholder; }

protected:
    TextField();
    bool replaceText(TextRange range, const std::string& replacement) override;
    // Also used to end editing without asking the delegate, when force is true.
    bool resignEditing(bool force) override;
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    std::string m_placeholder;
    bool m_secure = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    TextAutocapitalization m_autocapitalization = TextAutocapitalization::Sentences;
    TextFieldBorderStyle m_borderStyle = TextFieldBorderStyle::None;
    // Empty means the insertion point at the end of the text. User edits and setSelectedRange set
    // it; setText and beginning to edit clear it.
    std::optional<TextRange> m_selection;
    // True from a successful becomeFirstResponder until resignEditing completes.
    bool m_editing = false;
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace ui
