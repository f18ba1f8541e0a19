/*
 * Declares the tab bar view. It owns the item list and the buttons made from it, keeps the
 * selected index, and holds a weak link to its owning controller, which that controller sets.
 */
#pragma once

#include "ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Button;
class TabBarItem;
class TabBarController;

// The bar of tabs at the bottom of a tab bar controller: one button per item, the selected one in the
// tint colour.
class TabBar : public View {
public:
    static std::shared_ptr<TabBar> create(const graphics::Rect& frame = {});

    // The controller subtracts this from its view's height to pin the bar to the bottom.
    static constexpr double Height = 49;

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return m_items; }
    void setItems(const std::vector<std::shared_ptr<TabBarItem>>& items);
    std::shared_ptr<TabBarItem> selectedItem() const;
    void setSelectedIndex(std::size_t index);
    std::size_t selectedIndex() const { return m_selectedIndex; }
    std::optional<graphics::Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(graphics::Color color) { m_barTintColor = color; }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    // The tab buttons, in order.
    const std::vector<std::shared_ptr<Button>>& buttons() const { return m_buttons; }

    void layoutSubviews() override;
    ActionHandler actionNamed(const std::string& name) override;

private:
    friend class TabBarItem;
    friend class TabBarController;
    TabBar();
    void rebuild();
    void tabTapped(const Sender& sender);

    std::vector<std::shared_ptr<TabBarItem>> m_items;
    std::vector<std::shared_ptr<Button>> m_buttons;
    // It can exceed the items when set directly; selectedItem then returns null, and setItems
    // resets it to 0.
    std::size_t m_selectedIndex = 0;
    std::optional<graphics::Color> m_barTintColor;
    bool m_translucent = true;
    // This is empty for a bar used on its own, and taps then only change the selection.
    std::weak_ptr<TabBarController> m_controller;
};

} // namespace ui
