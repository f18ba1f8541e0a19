/*
 * Declares a tab's display data: a title, a normal and a selected image, and a badge string, each
 * with a getter and a setter that notifies the tab bar. Items come only from create(), because the
 * constructor is private. TabBar, as a friend, can reach the private back link m_bar.
 */
#pragma once

#include "foundation/Object.h"
#include "graphics/Image.h"

#include <memory>
#include <string>

namespace ui {

class TabBar;

// A tab's title and image, as its screen gives them to the tab bar.
class TabBarItem : public foundation::Object {
public:
    static std::shared_ptr<TabBarItem> create(const std::string& title = "",
                                              std::shared_ptr<graphics::Image> image = nullptr);

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    std::shared_ptr<graphics::Image> image() const { return m_image; }
    void setImage(std::shared_ptr<graphics::Image> image);
    std::shared_ptr<graphics::Image> selectedImage() const { return m_selectedImage; }
    void setSelectedImage(std::shared_ptr<graphics::Image> image);
    const std::string& badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const std::string& value);

private:
    friend class TabBar;
    TabBarItem() = default;
    void changed();

    std::string m_title;
    std::shared_ptr<graphics::Image> m_image;
    std::shared_ptr<graphics::Image> m_selectedImage;
    std::string m_badgeValue;
    // Weak, so an item does not keep its bar alive; once the bar is gone, changed() notifies
    // nobody.
    std::weak_ptr<TabBar> m_bar;
};

} // namespace ui
