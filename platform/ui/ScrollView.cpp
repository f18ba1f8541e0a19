/*
 * Scrolls by moving the view's bounds origin, and every change passes through setContentOffset,
 * which tells the delegate via didScroll. Allowed offsets run from minus the combined insets up to
 * the content's far edge plus its inset, less the view's size. Swipes, rect reveals and inset
 * changes clamp into that range before scrolling. Animated scrolls report their end to the
 * delegate.
 */
#include "ui/ScrollView.h"

#include "ui/Animator.h"
#include "ui/Coder.h"

#include <algorithm>

namespace ui {

// Content larger than the view must not draw outside it.
ScrollView::ScrollView() {
    setClipsToBounds(true);
}

std::shared_ptr<ScrollView> ScrollView::create(const graphics::Rect& frame) {
    auto view = std::shared_ptr<ScrollView>(new ScrollView());
    view->setFrame(frame);
    return view;
}

std::shared_ptr<ScrollView> ScrollView::createWithCoder(const Coder& coder) {
    return decode(std::shared_ptr<ScrollView>(new ScrollView()), coder);
}

void ScrollView::setContentOffset(graphics::Point offset) {
    // Returning early means the delegate never hears about a scroll that moved nothing.
    if (offset == contentOffset())
        return;
    setBounds({offset, bounds().size});
    didScroll();
}

void ScrollView::setContentOffsetAnimated(graphics::Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    // The completion holds only a weak pointer, so a view released during the animation is not
    // kept alive and its delegate is not told.
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    Animator::animate(
        0.3, 0, AnimationOptions::None, [&] { setContentOffset(offset); },
        [weak](bool) {
            if (auto self = weak.lock()) {
                if (auto delegate = self->delegate())
                    delegate->scrollViewDidEndScrollingAnimation(self);
            }
        });
}

void ScrollView::setContentInset(const graphics::EdgeInsets& inset) {
    m_contentInset = inset;
    // Smaller insets leave less room to scroll: an offset now beyond the content comes back inside it.
    auto inside = pulledBack(contentOffset());
    if (inside != contentOffset())
        setContentOffset(inside);
}

void ScrollView::setSystemInset(const graphics::EdgeInsets& inset) {
    m_systemInset = inset;
}

// Adds the two insets edge by edge: a content top of 0 and a system top of 64 give 64.
graphics::EdgeInsets ScrollView::adjustedContentInset() const {
    return {m_contentInset.top + m_systemInset.top, m_contentInset.left + m_systemInset.left,
            m_contentInset.bottom + m_systemInset.bottom, m_contentInset.right + m_systemInset.right};
}

graphics::Point ScrollView::minimumContentOffset() const {
    auto inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

// Example: content 1000 high, bounds 667, insets top 64 and bottom 49 give y from -64 up to
// 1000+49-667 = 382; content shorter than the view makes the maximum equal the minimum.
graphics::Point ScrollView::maximumContentOffset() const {
    auto inset = adjustedContentInset();
    auto size = bounds().size;
    auto minimum = minimumContentOffset();
    return {std::max(minimum.x, m_contentSize.width + inset.right - size.width),
            std::max(minimum.y, m_contentSize.height + inset.bottom - size.height)};
}

graphics::Point ScrollView::clamped(graphics::Point offset) const {
    auto minimum = minimumContentOffset();
    auto maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

// Example: content 300 high in a 667 view with top inset 64 clamps every offset to -64; an old
// offset of 0 or 200 is larger, so it becomes max(-64, min(offset, 0)) = 0 and the inset stays
// hidden, while an offset already at -64 stays there.
graphics::Point ScrollView::pulledBack(graphics::Point offset) const {
    auto inside = clamped(offset);
    // Content that fits stays at its own top: a top or left inset shows only if it already did, as a
    // larger inset moves no content.
    if (offset.y > inside.y)
        inside.y = std::max(inside.y, std::min(offset.y, 0.0));
    if (offset.x > inside.x)
        inside.x = std::max(inside.x, std::min(offset.x, 0.0));
    return inside;
}

// Checks the bottom edge first, then the top, so a rect taller than the view shows its top.
// Example: a view at 0, 600 high, with a rect from 700 to 744, scrolls to 144.
void ScrollView::scrollRectToVisibleAnimated(const graphics::Rect& rect, bool animated) {
    auto visible = bounds();
    auto offset = visible.origin;
    if (rect.maxY() > visible.maxY())
        offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y)
        offset.y = rect.minY();
    if (rect.maxX() > visible.maxX())
        offset.x = rect.maxX() - visible.width();
    if (rect.minX() < offset.x)
        offset.x = rect.minX();
    setContentOffsetAnimated(clamped(offset), animated);
}

bool ScrollView::handleSwipe(SwipeDirection direction, graphics::Point) {
    if (!m_scrollEnabled)
        return false;
    auto offset = contentOffset();
    // A swipe moves 80% of the view's size, so a 667-high view scrolls 533.6 points; swiping up
    // raises the offset to show content further down.
    double page = bounds().height() * 0.8;
    double width = bounds().width() * 0.8;
    switch (direction) {
    case SwipeDirection::Up:
        offset.y += page;
        break;
    case SwipeDirection::Down:
        offset.y -= page;
        break;
    case SwipeDirection::Left:
        offset.x += width;
        break;
    case SwipeDirection::Right:
        offset.x -= width;
        break;
    }
    auto target = clamped(offset);
    // Already at the end in that direction, so the swipe is reported as not handled.
    if (target == contentOffset())
        return false;
    if (auto delegate = this->delegate())
        delegate->scrollViewWillBeginDragging(std::static_pointer_cast<ScrollView>(shared_from_this()));
    setContentOffsetAnimated(target, true);
    return true;
}

void ScrollView::didScroll() {
    setNeedsLayout();
    if (auto delegate = this->delegate())
        delegate->scrollViewDidScroll(std::static_pointer_cast<ScrollView>(shared_from_this()));
}

// Content inset is assigned directly here, without the pull-back that setContentInset applies;
// unknown names go to View.
bool ScrollView::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    if (name == "contentSize")
        m_contentSize = coder.size(value, name);
    else if (name == "contentInset")
        m_contentInset = coder.insets(value, name);
    else if (name == "scrollEnabled")
        m_scrollEnabled = coder.boolean(value, name);
    else
        return View::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
