#pragma once

#include "ui/TextView.h"

#include <gtest/gtest.h>

// Whether the caret's line of a text view lies within what the view shows of its content.
inline ::testing::AssertionResult caretLineIsShown(const ui::TextView& view) {
    auto caret = view.caretRect();
    auto shown = view.bounds();
    if (caret.minY() >= shown.minY() - 0.01 && caret.maxY() <= shown.maxY() + 0.01)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the caret's line spans " << caret.minY() << " to " << caret.maxY() << ", the view shows "
           << shown.minY() << " to " << shown.maxY();
}
