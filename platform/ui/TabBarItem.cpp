/*
 * Stores a tab's title, images and badge, and asks the owning tab bar to rebuild whenever one of
 * them is set. Each setter stores its value and then calls changed().
 */
#include "ui/TabBarItem.h"

#include "ui/TabBar.h"

namespace ui {

std::shared_ptr<TabBarItem> TabBarItem::create(const std::string& title,
                                               std::shared_ptr<graphics::Image> image) {
    // The constructor is private, so the item is built with new inside this member rather than
    // with std::make_shared.
    auto item = std::shared_ptr<TabBarItem>(new TabBarItem());
    item->m_title = title;
    item->m_image = std::move(image);
    return item;
}

// Does nothing when no bar is linked or the bar has been destroyed, so setting a value is then
// only storage.
void TabBarItem::changed() {
    if (auto bar = m_bar.lock())
        bar->rebuild();
}

void TabBarItem::setTitle(const std::string& title) {
    m_title = title;
    changed();
}

void TabBarItem::setImage(std::shared_ptr<graphics::Image> image) {
    m_image = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(std::shared_ptr<graphics::Image> image) {
    m_selectedImage = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(const std::string& value) {
    m_badgeValue = value;
    changed();
}

} // namespace ui
