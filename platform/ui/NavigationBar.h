#pragma once

#include "ui/BarStyle.h"
#include "ui/TextAttributes.h"
#include "ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Button;
class Label;
class NavigationItem;
class NavigationController;

// The bar at the top of a navigation controller: a stack of navigation items, the top one shown as the
// title and bar buttons, with a back button carrying the title of the item beneath. Its content views
// (a title label, a back button, bar buttons) are ordinary subviews, rebuilt when an item changes.
class NavigationBar : public View {
public:
    static std::shared_ptr<NavigationBar> create(const graphics::Rect& frame = {});

    static constexpr double Height = 44;

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return m_items; }
    std::shared_ptr<NavigationItem> topItem() const;
    std::shared_ptr<NavigationItem> backItem() const;
    void pushNavigationItem(const std::shared_ptr<NavigationItem>& item);
    void popNavigationItem();
    void setItems(const std::vector<std::shared_ptr<NavigationItem>>& items);

    // The bar's background (no value: the default light bar).
    std::optional<graphics::Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(graphics::Color color);
    // Bar buttons and the back arrow: the view tint.
    const TextAttributes& titleTextAttributes() const { return m_titleTextAttributes; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style) { m_barStyle = style; }

    // The content views, for the renderer and tests.
    std::shared_ptr<Label> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<Button> backButton() const { return m_backButton; }

    void layoutSubviews() override;

    ActionHandler actionNamed(const std::string& name) override;

private:
    friend class NavigationItem;
    friend class BarButtonItem;
    NavigationBar();
    void rebuild();
    void backTapped();
    void barButtonTapped(const Sender& sender);

    std::vector<std::shared_ptr<NavigationItem>> m_items;
    std::optional<graphics::Color> m_barTintColor;
    TextAttributes m_titleTextAttributes;
    bool m_translucent = true;
    BarStyle m_barStyle = BarStyle::Default;
    std::weak_ptr<NavigationController> m_controller;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Button> m_backButton;
    std::shared_ptr<Button> m_leftButton;
    std::shared_ptr<Button> m_rightButton;
    std::shared_ptr<View> m_titleView;
    friend class NavigationController;
};

} // namespace ui
