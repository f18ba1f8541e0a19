/*
 * Declares the callbacks a scroll view sends its delegate; each one does nothing by default, so an
 * implementer overrides only those it needs.
 */
#pragma once

#include <memory>

namespace ui {

class ScrollView;

// Every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(const std::shared_ptr<ScrollView>&) {}
    virtual void scrollViewWillBeginDragging(const std::shared_ptr<ScrollView>&) {}
    virtual void scrollViewDidEndScrollingAnimation(const std::shared_ptr<ScrollView>&) {}
};

} // namespace ui
