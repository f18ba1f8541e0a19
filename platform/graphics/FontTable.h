#pragma once

#include "graphics/Font.h"

#include <pango/pango.h>

#include <memory>
#include <string>

namespace graphics {

// The face a font name stands for on this machine.
struct FontFace {
    std::string family;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    PangoStyle style = PANGO_STYLE_NORMAL;
};

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

// The one table from the font names the application uses to installed faces. The phone's faces are
// replaced by a family with the same metrics (Nimbus Sans, from the URW base fonts).
class FontTable {
public:
    // The regular face for a name that is not in the table (logged once per name).
    static FontFace faceFor(const std::string& name);
    static bool contains(const std::string& name);
    // A Pango description of the font, its size in user-space units (one unit is one point).
    static FontDescription descriptionFor(const Font& font);
};

} // namespace graphics
