/*
 * Declares a search bar that owns a text field, a Cancel button and scope buttons, and forwards
 * its text, placeholder, return key and first-responder calls to the field. Through private
 * inheritance it acts as the field's delegate, turning the field's callbacks into search bar
 * delegate calls. It reports edits and cancellation to a linked search controller, which sets
 * itself through friendship.
 */
#pragma once

#include "ui/SearchBarDelegate.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextInputTraits.h"
#include "ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Button;
class SearchController;
class TextField;

// A search field with an optional Cancel button and scope buttons. The user's edits reach the delegate
// (searchBarTextDidChange); setting the text in code does not. The return key is the search button.
// Becoming first responder makes the field inside first responder, which shows the keyboard.
class SearchBar : public View, private TextFieldDelegate {
public:
    static std::shared_ptr<SearchBar> create(const graphics::Rect& frame = {});
    static std::shared_ptr<SearchBar> createWithCoder(const Coder& coder);

    // The bar's height without the scope row; layout centres the field vertically in it.
    static constexpr double Height = 44;
    // Added to the fitted height only while the scope bar shows and has titles.
    static constexpr double ScopeBarHeight = 44;
    static inline const std::string CancelTitle = "Cancel";

    const std::string& text() const;
    void setText(const std::string& text);
    const std::string& placeholder() const;
    void setPlaceholder(const std::string& placeholder);
    ReturnKeyType returnKeyType() const;
    void setReturnKeyType(ReturnKeyType type);
    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool shows) { setShowsCancelButtonAnimated(shows, false); }
    void setShowsCancelButtonAnimated(bool shows, bool animated);
    std::optional<graphics::Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<graphics::Color> color) { m_barTintColor = color; }

    const std::vector<std::string>& scopeButtonTitles() const { return m_scopeTitles; }
    // A selection now out of range goes back to 0, and the buttons are rebuilt.
    void setScopeButtonTitles(const std::vector<std::string>& titles);
    std::size_t selectedScopeButtonIndex() const { return m_selectedScope; }
    // Set in code: the delegate is not told.
    void setSelectedScopeButtonIndex(std::size_t index);
    bool showsScopeBar() const { return m_showsScopeBar; }
    void setShowsScopeBar(bool shows);

    std::shared_ptr<SearchBarDelegate> delegate() const { return m_delegate.lock(); }
    // Held weakly, so the bar does not keep its delegate alive.
    void setDelegate(const std::weak_ptr<SearchBarDelegate>& delegate) { m_delegate = delegate; }

    // The views inside, for the renderer and tests.
    std::shared_ptr<TextField> searchField() const { return m_field; }
    std::shared_ptr<Button> cancelButton() const { return m_cancelButton; }
    const std::vector<std::shared_ptr<Button>>& scopeButtons() const { return m_scopeButtons; }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    graphics::Size sizeThatFits(graphics::Size size) const override;
    void layoutSubviews() override;
    bool handleTap(graphics::Point point) override;
    ActionHandler actionNamed(const std::string& name) override;

protected:
    SearchBar();
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    friend class SearchController;

    // The bar must already be owned by a shared_ptr, because this registers the bar itself as
    // target and delegate.
    void setUp();
    std::shared_ptr<SearchBar> self();
    void cancelButtonClicked();
    void searchFieldEditingChanged();
    void scopeButtonTapped(const Sender& sender);
    void rebuildScopeButtons();
    // Held weakly, so a controller that goes away simply stops getting calls.
    void setSearchController(const std::shared_ptr<SearchController>& controller) {
        m_searchController = controller;
    }

    // The field's delegate.
    bool textFieldShouldBeginEditing(const std::shared_ptr<TextField>& field) override;
    void textFieldDidBeginEditing(const std::shared_ptr<TextField>& field) override;
    bool textFieldShouldEndEditing(const std::shared_ptr<TextField>& field) override;
    void textFieldDidEndEditing(const std::shared_ptr<TextField>& field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<TextField>& field,
                                                                 TextRange range,
                                                                 const std::string& replacement) override;
    bool textFieldShouldReturn(const std::shared_ptr<TextField>& field) override;

    // Created by setUp; the text accessors read it, so setUp must have run before they are used.
    std::shared_ptr<TextField> m_field;
    std::shared_ptr<Button> m_cancelButton;
    // Rebuilt from the titles on every scope change; each button's tag is its index.
    std::vector<std::shared_ptr<Button>> m_scopeButtons;
    std::vector<std::string> m_scopeTitles;
    // An index into the titles, 0 when there are none. A tap changes it and notifies the delegate;
    // the setters in code do not.
    std::size_t m_selectedScope = 0;
    bool m_showsScopeBar = false;
    bool m_showsCancelButton = false;
    // Only stored and returned here; the layout code in this class does not read it.
    std::optional<graphics::Color> m_barTintColor;
    std::weak_ptr<SearchBarDelegate> m_delegate;
    std::weak_ptr<SearchController> m_searchController;
};

} // namespace ui
