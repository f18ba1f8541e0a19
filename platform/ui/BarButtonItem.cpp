/*
 * Builds bar button items and forwards their edits and taps. Both factories go through the title
 * factory, which checks the action against the target. Changing the title, image or enabled flag
 * asks the owning bar, if any, to rebuild. A tap reaches the weakly held target with the item as
 * sender.
 */
#include "ui/BarButtonItem.h"

#include "ui/NavigationBar.h"

#include <stdexcept>

namespace ui {

namespace {

void checkAction(const std::shared_ptr<Responder>& target, const std::string& action) {
    // Checked only when both a target and an action name are given; a null target or an empty
    // action is accepted without a check.
    if (target && !action.empty() && !target->respondsToAction(action))
        throw std::invalid_argument(target->className() + " has no action '" + action + "'");
}

} // namespace

std::shared_ptr<BarButtonItem> BarButtonItem::create(const std::string& title, BarButtonItemStyle style,
                                                     const std::shared_ptr<Responder>& target,
                                                     const std::string& action) {
    checkAction(target, action);
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->m_title = title;
    item->m_style = style;
    item->m_target = target;
    item->m_action = action;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::shared_ptr<graphics::Image> image,
                                                     BarButtonItemStyle style,
                                                     const std::shared_ptr<Responder>& target,
                                                     const std::string& action) {
    // Reuses the title factory with an empty title, so the action check runs here too.
    auto item = create(std::string(), style, target, action);
    item->m_image = std::move(image);
    return item;
}

void BarButtonItem::changed() {
    // The bar is weak; an item on no bar, or whose bar is gone, only stores the new value.
    if (auto bar = m_bar.lock())
        bar->rebuild();
}

void BarButtonItem::setTitle(const std::string& title) {
    m_title = title;
    changed();
}

void BarButtonItem::setImage(std::shared_ptr<graphics::Image> image) {
    m_image = std::move(image);
    changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    changed();
}

void BarButtonItem::sendAction() {
    if (!m_enabled)
        return;
    // A destroyed target makes the tap do nothing.
    if (auto target = m_target.lock())
        target->performAction(m_action, shared_from_this());
}

} // namespace ui
