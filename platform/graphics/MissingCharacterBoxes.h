#pragma once

#include <cairo.h>
#include <pango/pango.h>

namespace graphics {

// Pango draws a character that no installed font has as a box of its code point in hex digits: digits
// unreadable at text sizes, in a box whose width changes with the scale it is drawn at, so such a text
// would not draw as wide as it measured. Each such character is laid out instead as one plain box of a
// size in em, the same at every scale, standing on the baseline like a capital.
class MissingCharacterBoxes {
public:
    // Gives a layout a box for each character that no font has, if it has any. Unless the layout ends in
    // an ellipsis, those known to have no font are boxed before the text is laid out, so that it is laid
    // out once; any that shaping still finds missing are boxed after, and the text laid out again. One shape
    // covers each run of such characters (Pango gives each character of it a box), so that a run of thousands
    // is one item rather than one for each.
    static void placeIn(PangoLayout* layout);
    // Draws one box; Pango calls it with the current point at the box's left end on the baseline.
    // Install it on a drawing context with pango_cairo_context_set_shape_renderer.
    static void draw(cairo_t* cairo, PangoAttrShape* shape, gboolean pathOnly, gpointer);
};

} // namespace graphics
