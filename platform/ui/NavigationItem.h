#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

namespace ui {

class BarButtonItem;
class NavigationBar;
class View;

// What a screen shows in the navigation bar while it is on top: its title (or a title view), its bar
// button items and whether the back button shows. Changes show at once in the bar that holds it.
class NavigationItem : public foundation::Object {
public:
    static std::shared_ptr<NavigationItem> create(const std::string& title = "");

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    std::shared_ptr<View> titleView() const { return m_titleView; }
    void setTitleView(const std::shared_ptr<View>& view);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);
    // The title the back button shows when this item is beneath the top one.
    const std::string& backButtonTitle() const { return m_backButtonTitle; }
    void setBackButtonTitle(const std::string& title);

    std::shared_ptr<NavigationBar> navigationBar() const { return m_bar.lock(); }

private:
    friend class NavigationBar;
    NavigationItem() = default;
    void changed();

    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
    bool m_hidesBackButton = false;
    std::string m_backButtonTitle;
    std::weak_ptr<NavigationBar> m_bar;
};

} // namespace ui
