#pragma once

#include "ui/TextInputTraits.h"

#include <string>

namespace ui {

// Range arithmetic shared by the text inputs, in UTF-16 units over UTF-8 text.
class TextEditing {
public:
    // The range of the whole character (one code point, a surrogate pair counted whole) before `location`.
    static TextRange characterBefore(const std::string& text, std::size_t location);
    static TextRange clamp(TextRange range, const std::string& text);
    static TextRange endOf(const std::string& text);
};

} // namespace ui
