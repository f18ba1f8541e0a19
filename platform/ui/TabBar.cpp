/*
 * Keeps one system button per tab item, rebuilt whenever the items change, and lays the buttons
 * side by side in equal widths. Each button's tag is its index. A tap goes to the owning tab bar
 * controller when there is one; otherwise the bar just moves its own selection. Items get a link
 * back to the bar.
 */
#include "ui/TabBar.h"

#include "ui/ActionTable.h"
#include "ui/Button.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"

namespace ui {

TabBar::TabBar() {
    setBackgroundColor(graphics::Color::rgb255(247, 247, 247, 0.95));
}

std::shared_ptr<TabBar> TabBar::create(const graphics::Rect& frame) {
    auto bar = std::shared_ptr<TabBar>(new TabBar());
    bar->setFrame(frame);
    return bar;
}

void TabBar::setItems(const std::vector<std::shared_ptr<TabBarItem>>& items) {
    // Old items lose their link to the bar before the new list is stored, so a removed item no
    // longer refers to it; items that stay are linked again below.
    for (const auto& item : m_items)
        item->m_bar.reset();
    m_items = items;
    auto self = std::static_pointer_cast<TabBar>(shared_from_this());
    for (const auto& item : m_items)
        item->m_bar = self;
    // An index past the new end falls back to the first tab; for example, 3 with two items becomes
    // 0.
    if (m_selectedIndex >= m_items.size())
        m_selectedIndex = 0;
    rebuild();
}

std::shared_ptr<TabBarItem> TabBar::selectedItem() const {
    return m_selectedIndex < m_items.size() ? m_items[m_selectedIndex] : nullptr;
}

void TabBar::setSelectedIndex(std::size_t index) {
    m_selectedIndex = index;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(i == index);
}

void TabBar::rebuild() {
    for (const auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons.clear();
    auto self = std::static_pointer_cast<TabBar>(shared_from_this());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        auto button = Button::buttonWithType(ButtonType::System);
        button->setElementKind("tab");
        // The tag carries the item's index, which tabTapped reads back. It is set only here, so it
        // stays in step with m_items.
        button->setTag(static_cast<int>(i));
        button->setTitleForState(item->title(), ControlState::Normal);
        button->setTitleColorForState(graphics::Color::midGrey(), ControlState::Normal);
        button->setFont(graphics::Font("HelveticaNeue", 10));
        if (item->image())
            button->setImageForState(item->image(), ControlState::Normal);
        if (item->selectedImage())
            button->setImageForState(item->selectedImage(), ControlState::Selected);
        button->setSelected(i == m_selectedIndex);
        button->addTargetActionForControlEvents(self, "tabTapped:", ControlEvents::TouchUpInside);
        addSubview(button);
        m_buttons.push_back(button);
    }
    layoutSubviews();
}

void TabBar::layoutSubviews() {
    if (m_buttons.empty())
        return;
    // The widths are equal: a bar 320 wide with 4 buttons gives 80 each, at x 0, 80, 160 and 240.
    double width = bounds().width() / static_cast<double>(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame({width * static_cast<double>(i), 0, width, bounds().height()});
}

ActionHandler TabBar::actionNamed(const std::string& name) {
    static const ActionTable<TabBar> table{{"tabTapped:", &TabBar::tabTapped}};
    if (auto handler = table.bind(*this, name))
        return handler;
    return View::actionNamed(name);
}

void TabBar::tabTapped(const Sender& sender) {
    auto button = std::dynamic_pointer_cast<Button>(sender);
    if (!button)
        return;
    auto index = static_cast<std::size_t>(button->tag());
    // With a controller, the choice goes through it, so its children's views and delegate stay in
    // step. A bar on its own only moves the highlight.
    if (auto controller = m_controller.lock())
        controller->tabTapped(index);
    else
        setSelectedIndex(index);
}

} // namespace ui
