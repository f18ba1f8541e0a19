#pragma once

#include "device/RenderAnimationState.h"
#include "device/RenderCanvas.h"

namespace ui {
class View;
}

namespace device {

// Draws what a view shows beyond its layer (background, border): a label's text, an image, a button's
// title and image, a field's text or placeholder, a bar's background, a selected row, the keyboard's keys.
// One painter per kind of view, tried in the order of one table; plain views have no content.
class RenderContent {
public:
    // Draws the content of `view` in its own coordinates (origin at its top-left corner), its size the
    // one of the frame being drawn. Returns whether a painter took the view.
    static bool draw(RenderCanvas& canvas, const ui::View& view, const RenderedViewState& state);
    // What lies over the view's subviews (a row's separator and accessory).
    static void drawOver(RenderCanvas& canvas, const ui::View& view, const RenderedViewState& state);
    // The corner radius of the view's outline: its layer's, or a rounded-rect field's own corners when
    // the layer has none, so that a background colour stays inside the field's rounded border.
    static double outlineRadius(const ui::View& view);
};

} // namespace device
