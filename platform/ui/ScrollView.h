#pragma once

#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

namespace ui {

// A view whose content can be larger than itself. The content offset is the bounds origin; the
// content inset adds scrollable space around the content. A swipe scrolls by most of a page. Clips
// its content.
class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(const graphics::Rect& frame = {});
    static std::shared_ptr<ScrollView> createWithCoder(const Coder& coder);

    graphics::Size contentSize() const { return m_contentSize; }
    void setContentSize(graphics::Size size) { m_contentSize = size; }
    graphics::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(graphics::Point offset);
    void setContentOffsetAnimated(graphics::Point offset, bool animated);
    graphics::EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const graphics::EdgeInsets& inset);
    graphics::EdgeInsets scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(const graphics::EdgeInsets& inset) { m_indicatorInsets = inset; }
    // Insets a view controller adds for bars the view extends under (automatic adjustment).
    graphics::EdgeInsets systemInset() const { return m_systemInset; }
    void setSystemInset(const graphics::EdgeInsets& inset);
    graphics::EdgeInsets adjustedContentInset() const;
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }

    // Scrolls the least distance that brings the rect (in content coordinates) into view.
    void scrollRectToVisibleAnimated(const graphics::Rect& rect, bool animated);
    // The offsets the content can be scrolled between.
    graphics::Point minimumContentOffset() const;
    graphics::Point maximumContentOffset() const;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<ScrollViewDelegate>& delegate) { m_delegate = delegate; }

    bool handleSwipe(SwipeDirection direction, graphics::Point point) override;

protected:
    ScrollView();
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;
    virtual void didScroll();
    // Where an offset goes when the content or the insets shrank under it: back to the content's end,
    // but not past the content's own top.
    graphics::Point pulledBack(graphics::Point offset) const;

private:
    graphics::Point clamped(graphics::Point offset) const;

    graphics::Size m_contentSize;
    graphics::EdgeInsets m_contentInset;
    graphics::EdgeInsets m_indicatorInsets;
    graphics::EdgeInsets m_systemInset;
    bool m_scrollEnabled = true;
    bool m_showsVerticalIndicator = true;
    std::weak_ptr<ScrollViewDelegate> m_delegate;
};

} // namespace ui
