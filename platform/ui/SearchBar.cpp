/*
 * Builds the search bar's field and buttons once the bar is owned, lays them out in a fixed row
 * with an optional scope row beneath, and passes events outward. Field edits and button taps reach
 * the bar through named target-actions that resolve in its action table. Field delegate callbacks
 * arrive on the bar's private delegate side. Each event goes to the search bar delegate and, when
 * one is linked, to the search controller, which is held weakly.
 */
#include "ui/SearchBar.h"

#include "ui/ActionTable.h"
#include "ui/Button.h"
#include "ui/Coder.h"
#include "ui/SearchController.h"
#include "ui/TextField.h"

#include <algorithm>

namespace ui {

namespace {

// The gap around the field, also used as the scope row's side margins.
constexpr double Padding = 8;
constexpr double FieldHeight = 28;
// The width kept free for the Cancel button at the bar's right end.
constexpr double CancelWidth = 60;

} // namespace

SearchBar::SearchBar() {
    setBackgroundColor(graphics::Color::rgb255(201, 201, 206));
}

// setUp runs only after the shared_ptr exists, because it takes the bar's own shared pointer.
std::shared_ptr<SearchBar> SearchBar::create(const graphics::Rect& frame) {
    auto bar = std::shared_ptr<SearchBar>(new SearchBar());
    bar->setFrame(frame);
    bar->setUp();
    return bar;
}

std::shared_ptr<SearchBar> SearchBar::createWithCoder(const Coder& coder) {
    auto bar = std::shared_ptr<SearchBar>(new SearchBar());
    // setUp comes before decode because decoded text, placeholder and return key are stored in the
    // field, which must already exist.
    bar->setUp();
    return decode(bar, coder);
}

void SearchBar::setUp() {
    auto bar = self();
    m_field = TextField::create();
    m_field->setBorderStyle(TextFieldBorderStyle::RoundedRect);
    m_field->setBackgroundColor(graphics::Color::whiteColor());
    m_field->setPlaceholder("Search");
    m_field->setReturnKeyType(ReturnKeyType::Search);
    // The field's delegate is this bar's private side: an aliasing pointer shares the bar's ownership.
    m_field->setDelegate(std::shared_ptr<TextFieldDelegate>(bar, static_cast<TextFieldDelegate*>(bar.get())));
    // This name must match an entry of the action table in actionNamed.
    m_field->addTargetActionForControlEvents(bar,
                                             "searchFieldEditingChanged:", ControlEvents::EditingChanged);
    addSubview(m_field);

    m_cancelButton = Button::buttonWithType(ButtonType::System);
    m_cancelButton->setTitleForState(CancelTitle, ControlState::Normal);
    m_cancelButton->addTargetActionForControlEvents(bar,
                                                    "cancelButtonClicked:", ControlEvents::TouchUpInside);
    // Starts hidden to match the false default of m_showsCancelButton.
    m_cancelButton->setHidden(true);
    addSubview(m_cancelButton);
}

std::shared_ptr<SearchBar> SearchBar::self() {
    return std::static_pointer_cast<SearchBar>(shared_from_this());
}

const std::string& SearchBar::text() const {
    return m_field->text();
}

void SearchBar::setText(const std::string& text) {
    m_field->setText(text);
}

const std::string& SearchBar::placeholder() const {
    return m_field->placeholder();
}

void SearchBar::setPlaceholder(const std::string& placeholder) {
    m_field->setPlaceholder(placeholder);
}

ReturnKeyType SearchBar::returnKeyType() const {
    return m_field->returnKeyType();
}

void SearchBar::setReturnKeyType(ReturnKeyType type) {
    m_field->setReturnKeyType(type);
}

// Lays out at once instead of waiting for the next layout pass, so the field's width reflects the
// button straight away.
void SearchBar::setShowsCancelButtonAnimated(bool shows, bool) {
    m_showsCancelButton = shows;
    m_cancelButton->setHidden(!shows);
    setNeedsLayout();
    layoutSubviews();
}

// Example: with scope 3 selected, two new titles reset the selection to 0.
void SearchBar::setScopeButtonTitles(const std::vector<std::string>& titles) {
    m_scopeTitles = titles;
    if (m_selectedScope >= titles.size())
        m_selectedScope = 0;
    rebuildScopeButtons();
}

// An out-of-range index leaves the selection as it was, but the buttons are still rebuilt.
void SearchBar::setSelectedScopeButtonIndex(std::size_t index) {
    if (index < m_scopeTitles.size())
        m_selectedScope = index;
    rebuildScopeButtons();
}

void SearchBar::setShowsScopeBar(bool shows) {
    m_showsScopeBar = shows;
    rebuildScopeButtons();
}

// Discards every scope button and recreates them from the titles, only while the scope bar shows;
// each tag holds its index for scopeButtonTapped.
void SearchBar::rebuildScopeButtons() {
    for (const auto& button : m_scopeButtons)
        button->removeFromSuperview();
    m_scopeButtons.clear();
    if (m_showsScopeBar) {
        auto bar = self();
        for (std::size_t index = 0; index < m_scopeTitles.size(); ++index) {
            auto button = Button::buttonWithType(ButtonType::System);
            button->setTitleForState(m_scopeTitles[index], ControlState::Normal);
            button->setTag(static_cast<int>(index));
            button->setSelected(index == m_selectedScope);
            button->addTargetActionForControlEvents(bar, "scopeButtonTapped:", ControlEvents::TouchUpInside);
            addSubview(button);
            m_scopeButtons.push_back(button);
        }
    }
    setNeedsLayout();
    layoutSubviews();
}

bool SearchBar::canBecomeFirstResponder() const {
    return m_field->canBecomeFirstResponder();
}

bool SearchBar::becomeFirstResponder() {
    return m_field->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder() {
    return m_field->resignFirstResponder();
}

bool SearchBar::isFirstResponder() const {
    return m_field->isFirstResponder();
}

// Keeps the offered width; the height is 44, or 88 while a visible scope row has titles.
graphics::Size SearchBar::sizeThatFits(graphics::Size size) const {
    return {size.width, Height + (m_showsScopeBar && !m_scopeTitles.empty() ? ScopeBarHeight : 0)};
}

// Example: a 375-wide bar showing Cancel puts the field at x 8, y 8, width 299; three scope
// buttons are 119.67 wide each, at y 52. The cancel button is framed even while hidden.
void SearchBar::layoutSubviews() {
    double width = bounds().width();
    double cancel = m_showsCancelButton ? CancelWidth : 0;
    m_field->setFrame(
        {Padding, (Height - FieldHeight) / 2, std::max(0.0, width - 2 * Padding - cancel), FieldHeight});
    m_cancelButton->setFrame({width - CancelWidth, 0, CancelWidth, Height});
    if (m_scopeButtons.empty())
        return;
    double buttonWidth = (width - 2 * Padding) / static_cast<double>(m_scopeButtons.size());
    for (std::size_t index = 0; index < m_scopeButtons.size(); ++index)
        m_scopeButtons[index]->setFrame(
            {Padding + buttonWidth * static_cast<double>(index), Height + Padding, buttonWidth, FieldHeight});
}

// Any tap on the bar focuses the field and counts as handled.
bool SearchBar::handleTap(graphics::Point) {
    becomeFirstResponder();
    return true;
}

// The delegate hears first, then the controller, with the bar held for both calls.
void SearchBar::cancelButtonClicked() {
    auto bar = self();
    if (auto delegate = this->delegate())
        delegate->searchBarCancelButtonClicked(bar);
    if (auto controller = m_searchController.lock())
        controller->searchBarCancelled();
}

// Passes the field's current text to the delegate before the controller is told.
void SearchBar::searchFieldEditingChanged() {
    auto bar = self();
    if (auto delegate = this->delegate())
        delegate->searchBarTextDidChange(bar, text());
    if (auto controller = m_searchController.lock())
        controller->searchBarTextDidChange();
}

void SearchBar::scopeButtonTapped(const Sender& sender) {
    auto button = std::dynamic_pointer_cast<Button>(sender);
    // Ignores senders that are not buttons, and negative tags, which would wrap when cast to
    // size_t.
    if (!button || button->tag() < 0)
        return;
    auto index = static_cast<std::size_t>(button->tag());
    // Tapping the selected scope again changes nothing and tells no one.
    if (index == m_selectedScope || index >= m_scopeTitles.size())
        return;
    m_selectedScope = index;
    // Exactly one scope button stays selected, matched by pointer.
    for (const auto& scope : m_scopeButtons)
        scope->setSelected(scope == button);
    if (auto delegate = this->delegate())
        delegate->searchBarSelectedScopeButtonIndexDidChange(self(), index);
}

// Without a delegate, editing may begin.
bool SearchBar::textFieldShouldBeginEditing(const std::shared_ptr<TextField>&) {
    auto delegate = this->delegate();
    return !delegate || delegate->searchBarShouldBeginEditing(self());
}

// Here the controller hears before the delegate, the reverse of the order on cancel.
void SearchBar::textFieldDidBeginEditing(const std::shared_ptr<TextField>&) {
    auto bar = self();
    if (auto controller = m_searchController.lock())
        controller->searchBarDidBeginEditing();
    if (auto delegate = this->delegate())
        delegate->searchBarTextDidBeginEditing(bar);
}

bool SearchBar::textFieldShouldEndEditing(const std::shared_ptr<TextField>&) {
    auto delegate = this->delegate();
    return !delegate || delegate->searchBarShouldEndEditing(self());
}

void SearchBar::textFieldDidEndEditing(const std::shared_ptr<TextField>&) {
    if (auto delegate = this->delegate())
        delegate->searchBarTextDidEndEditing(self());
}

// Without a delegate every change is allowed; the range and text are passed on unchanged.
bool SearchBar::textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<TextField>&,
                                                                        TextRange range,
                                                                        const std::string& replacement) {
    auto delegate = this->delegate();
    return !delegate || delegate->searchBarShouldChangeTextInRangeReplacementText(self(), range, replacement);
}

// Reports the search button to the delegate, and returns false whether or not a delegate is set.
bool SearchBar::textFieldShouldReturn(const std::shared_ptr<TextField>&) {
    if (auto delegate = this->delegate())
        delegate->searchBarSearchButtonClicked(self());
    return false;
}

// The table is built once for the class; names not in it fall through to View's actions.
ActionHandler SearchBar::actionNamed(const std::string& name) {
    static const ActionTable<SearchBar> table{
        {"cancelButtonClicked:", &SearchBar::cancelButtonClicked},
        {"searchFieldEditingChanged:", &SearchBar::searchFieldEditingChanged},
        {"scopeButtonTapped:", &SearchBar::scopeButtonTapped},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return View::actionNamed(name);
}

// showsCancelButton goes through the setter so that the button's visibility and layout follow;
// barTintColor is only stored.
bool SearchBar::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    if (name == "text")
        setText(coder.string(value, name));
    else if (name == "placeholder")
        setPlaceholder(coder.string(value, name));
    else if (name == "showsCancelButton")
        setShowsCancelButton(coder.boolean(value, name));
    else if (name == "barTintColor")
        m_barTintColor = coder.color(value, name);
    else if (name == "returnKeyType")
        setReturnKeyType(coder.returnKeyType(value, name));
    else
        return View::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
