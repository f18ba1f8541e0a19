#pragma once

#include "graphics/TextStyle.h"

#include <optional>
#include <string>

namespace ui {

// Text alignments and line-break modes as interface files write them.
class TextAlignmentNames {
public:
    static std::optional<graphics::TextAlignment> alignmentNamed(const std::string& name);
    static std::optional<graphics::LineBreakMode> lineBreakModeNamed(const std::string& name);
};

} // namespace ui
