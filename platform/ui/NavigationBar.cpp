/*
 * Keeps a stack of navigation items and turns the top one into subviews: a title label or the
 * item's own title view, a left bar button or else a back button titled from the item beneath, and
 * a right bar button. Every change to the stack or to the title attributes, and every item change
 * relayed through NavigationItem::changed, runs rebuild, which throws away all content views,
 * recreates them and lays them out. Taps come back by action name through actionNamed: the back
 * button goes to the owning controller, and bar buttons go to their BarButtonItem.
 */
#include "ui/NavigationBar.h"

#include "ui/ActionTable.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <algorithm>

namespace ui {

namespace {

// Fixed slots for the buttons at each side; the title is centered in the width left between them.
constexpr double SideMargin = 8;
constexpr double ButtonWidth = 88;

} // namespace

NavigationBar::NavigationBar() = default;

std::shared_ptr<NavigationBar> NavigationBar::create(const graphics::Rect& frame) {
    auto bar = std::shared_ptr<NavigationBar>(new NavigationBar());
    bar->setFrame(frame);
    return bar;
}

// The last element is the top item; empty stack gives null.
std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return m_items.empty() ? nullptr : m_items.back();
}

// The item just beneath the top, whose title the back button shows; null with fewer than two
// items.
std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2];
}

// A null item is ignored. The item's weak back pointer is set so its later changes rebuild this
// bar; shared_from_this needs the bar to be owned by a shared_ptr, as create does.
void NavigationBar::pushNavigationItem(const std::shared_ptr<NavigationItem>& item) {
    if (!item)
        return;
    item->m_bar = std::static_pointer_cast<NavigationBar>(shared_from_this());
    m_items.push_back(item);
    rebuild();
}

// Popping an empty stack does nothing. The popped item is detached first so it no longer rebuilds
// this bar.
void NavigationBar::popNavigationItem() {
    if (m_items.empty())
        return;
    m_items.back()->m_bar.reset();
    m_items.pop_back();
    rebuild();
}

// Old items are detached before new ones are attached, so an item present in both lists ends up
// attached.
void NavigationBar::setItems(const std::vector<std::shared_ptr<NavigationItem>>& items) {
    for (const auto& item : m_items)
        item->m_bar.reset();
    m_items = items;
    for (const auto& item : m_items)
        item->m_bar = std::static_pointer_cast<NavigationBar>(shared_from_this());
    rebuild();
}

// Only stored: no rebuild or layout follows.
void NavigationBar::setBarTintColor(graphics::Color color) {
    m_barTintColor = color;
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    m_titleTextAttributes = attributes;
    rebuild();
}

// Translucency changes where the controller places its top screen (see contentFrameFor), so its
// view is asked to lay out again, but only when the controller is alive and its view is loaded.
void NavigationBar::setTranslucent(bool translucent) {
    m_translucent = translucent;
    if (auto controller = m_controller.lock(); controller && controller->isViewLoaded())
        controller->view()->setNeedsLayout();
}

// Removes every content view from the bar before clearing the members, so stale buttons do not
// stay on screen; with no top item the bar is left empty.
void NavigationBar::rebuild() {
    for (const auto& view :
         {std::static_pointer_cast<View>(m_titleLabel), std::static_pointer_cast<View>(m_backButton),
          std::static_pointer_cast<View>(m_leftButton), std::static_pointer_cast<View>(m_rightButton),
          m_titleView}) {
        if (view)
            view->removeFromSuperview();
    }
    m_titleLabel.reset();
    m_backButton.reset();
    m_leftButton.reset();
    m_rightButton.reset();
    m_titleView.reset();

    auto top = topItem();
    if (!top)
        return;
    auto self = std::static_pointer_cast<NavigationBar>(shared_from_this());

    // A title view is used as given and shared with the item; otherwise a label is made from the
    // title attributes, falling back to bold 17 point black.
    if (auto titleView = top->titleView()) {
        m_titleView = titleView;
        addSubview(titleView);
    } else {
        m_titleLabel = Label::create();
        m_titleLabel->setElementKind("title");
        m_titleLabel->setText(top->title());
        m_titleLabel->setFont(m_titleTextAttributes.font.value_or(graphics::Font("HelveticaNeue-Bold", 17)));
        m_titleLabel->setTextColor(m_titleTextAttributes.foregroundColor.value_or(graphics::Color::black()));
        m_titleLabel->setTextAlignment(graphics::TextAlignment::Center);
        addSubview(m_titleLabel);
    }

    // Each bar button item is pointed at this bar. The button shows the item's title, or its
    // accessibility label when the title is empty, and Done style gets the bold font.
    auto makeButton = [&](const std::shared_ptr<BarButtonItem>& item) {
        item->m_bar = self;
        auto button = Button::buttonWithType(ButtonType::System);
        button->setElementKind("bar button");
        button->setTitleForState(item->title().empty() ? item->accessibilityLabel() : item->title(),
                                 ControlState::Normal);
        button->setAccessibilityLabel(item->accessibilityLabel());
        if (item->image())
            button->setImageForState(item->image(), ControlState::Normal);
        if (item->tintColor())
            button->setTintColor(*item->tintColor());
        button->setEnabled(item->isEnabled());
        if (item->style() == BarButtonItemStyle::Done)
            button->setFont(graphics::Font("HelveticaNeue-Bold", 17));
        else
            button->setFont(graphics::Font("HelveticaNeue", 17));
        // The bar is the target; the name with a colon matches the table entry that receives the
        // sender.
        button->addTargetActionForControlEvents(self, "barButtonTapped:", ControlEvents::TouchUpInside);
        addSubview(button);
        return button;
    };
    // A left item takes the left slot and so suppresses the back button; the back button appears
    // only when an item lies beneath and the top item does not hide it, titled with that item's
    // back title or else its title.
    if (auto left = top->leftBarButtonItem()) {
        m_leftButton = makeButton(left);
    } else if (auto back = backItem(); back && !top->hidesBackButton()) {
        m_backButton = Button::buttonWithType(ButtonType::System);
        m_backButton->setElementKind("back");
        m_backButton->setTitleForState(
            back->backButtonTitle().empty() ? back->title() : back->backButtonTitle(), ControlState::Normal);
        m_backButton->setFont(graphics::Font("HelveticaNeue", 17));
        m_backButton->setAccessibilityLabel("Back");
        m_backButton->addTargetActionForControlEvents(self, "backTapped", ControlEvents::TouchUpInside);
        addSubview(m_backButton);
    }
    if (auto right = top->rightBarButtonItem())
        m_rightButton = makeButton(right);
    // Laid out at once so the new views have frames before the next layout pass.
    layoutSubviews();
}

// The back and left buttons share the left slot; rebuild never makes both.
void NavigationBar::layoutSubviews() {
    double width = bounds().width();
    double height = bounds().height();
    if (m_backButton)
        m_backButton->setFrame({SideMargin, 0, ButtonWidth, height});
    if (m_leftButton)
        m_leftButton->setFrame({SideMargin, 0, ButtonWidth, height});
    if (m_rightButton)
        m_rightButton->setFrame({width - SideMargin - ButtonWidth, 0, ButtonWidth, height});
    // With a 320-wide bar: 320 - 2*(8+88+4) = 120 for the title, placed at x = (320-120)/2 = 100;
    // narrower bars clamp the width to 0.
    double titleWidth = std::max(0.0, width - 2 * (SideMargin + ButtonWidth + 4));
    graphics::Rect titleFrame{(width - titleWidth) / 2, 0, titleWidth, height};
    if (m_titleLabel)
        m_titleLabel->setFrame(titleFrame);
    // A title view keeps its own size when it is positive and fits the title slot or bar height;
    // otherwise that dimension is clamped to the slot, then the view is centered both ways.
    if (m_titleView) {
        auto size = m_titleView->frame().size;
        if (size.width <= 0 || size.width > titleWidth)
            size.width = titleWidth;
        if (size.height <= 0 || size.height > height)
            size.height = height;
        m_titleView->setFrame(
            {(width - size.width) / 2, (height - size.height) / 2, size.width, size.height});
    }
}

// The table is shared by all bars and bound to this one per lookup; unknown names fall through to
// View.
ActionHandler NavigationBar::actionNamed(const std::string& name) {
    static const ActionTable<NavigationBar> table{
        {"backTapped", &NavigationBar::backTapped},
        {"barButtonTapped:", &NavigationBar::barButtonTapped},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return View::actionNamed(name);
}

// Does nothing once the controller is gone.
void NavigationBar::backTapped() {
    if (auto controller = m_controller.lock())
        controller->backButtonTapped();
}

// The sender is matched against the current buttons to find its item; a button from before a
// rebuild matches neither, so no action is sent.
void NavigationBar::barButtonTapped(const Sender& sender) {
    auto top = topItem();
    if (!top)
        return;
    std::shared_ptr<BarButtonItem> item;
    if (sender == m_leftButton)
        item = top->leftBarButtonItem();
    else if (sender == m_rightButton)
        item = top->rightBarButtonItem();
    if (item)
        item->sendAction();
}

} // namespace ui
