/*
 * Saves the offset, shrinks tall scroll views by a fixed keyboard height, and scrolls the field
 * into view.
 */
#include "widgets/EditingScrollPosition.h"

#include "ui/ScrollView.h"

void EditingScrollPosition::beginEditing(ui::ScrollView& scrollView, const ui::View& field) {
    auto frame = scrollView.frame();
    m_startOffset = scrollView.contentOffset();
    // Repeated beginnings keep shrinking: 667 becomes 451, then 235, then stays, since 235 is not
    // above 300.
    if (frame.height() > ShrinkThreshold)
        scrollView.setFrame({frame.origin, {frame.width(), frame.height() - KeyboardHeight}});
    // Converted because the field's bounds are in its own coordinates.
    scrollView.scrollRectToVisibleAnimated(field.convertRectToView(field.bounds(), &scrollView), true);
}

void EditingScrollPosition::restore(ui::ScrollView& scrollView) const {
    scrollView.setContentOffsetAnimated(m_startOffset, true);
}
