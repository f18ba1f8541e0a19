#pragma once

#include "graphics/Geometry.h"

namespace ui {
class ScrollView;
class View;
} // namespace ui

// How the stand-alone form screens make room for the keyboard: they take no keyboard size from the
// platform, but shrink their scroll view by a fixed keyboard height each time editing begins while it is
// still taller than a threshold, and scroll the edited field into view. The offset from before the
// latest beginning of editing is kept so that a tap on the form can return to it. Nothing grows the
// scroll view back.
class EditingScrollPosition {
public:
    static constexpr double KeyboardHeight = 216;
    static constexpr double ShrinkThreshold = 300;

    // The offset saved at the latest beginning of editing; (0, 0) before any.
    graphics::Point startOffset() const { return m_startOffset; }

    // Saves the offset, shrinks the scroll view when it is taller than the threshold, and scrolls the
    // field (a view inside the scroll view) into view, animated.
    void beginEditing(ui::ScrollView& scrollView, const ui::View& field);
    // Scrolls back, animated, to the saved offset; the frame stays as it is.
    void restore(ui::ScrollView& scrollView) const;

private:
    graphics::Point m_startOffset{0, 0};
};
