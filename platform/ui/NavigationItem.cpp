/*
 * Each setter stores its value and calls changed, which rebuilds the bar holding this item;
 * NavigationBar sets that weak link on push and on setting items, and clears it on pop or
 * replacement.
 */
#include "ui/NavigationItem.h"

#include "ui/NavigationBar.h"

namespace ui {

std::shared_ptr<NavigationItem> NavigationItem::create(const std::string& title) {
    auto item = std::shared_ptr<NavigationItem>(new NavigationItem());
    item->m_title = title;
    return item;
}

// Does nothing while the item is detached or its bar is gone; the whole bar is rebuilt even if
// this item is not on top.
void NavigationItem::changed() {
    if (auto bar = m_bar.lock())
        bar->rebuild();
}

void NavigationItem::setTitle(const std::string& title) {
    m_title = title;
    changed();
}

void NavigationItem::setTitleView(const std::shared_ptr<View>& view) {
    m_titleView = view;
    changed();
}

void NavigationItem::setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item) {
    m_left = item;
    changed();
}

void NavigationItem::setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item) {
    m_right = item;
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    m_hidesBackButton = hides;
    changed();
}

void NavigationItem::setBackButtonTitle(const std::string& title) {
    m_backButtonTitle = title;
    changed();
}

} // namespace ui
