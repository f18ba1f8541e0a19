/*
 * Makes font values, with the three system makers naming faces that FontTable maps.
 */
#include "graphics/Font.h"

#include <utility>

namespace graphics {

// A size of 0 or below, or NaN, becomes 0.
Font::Font(std::string name, double size) : m_name(std::move(name)), m_pointSize(size > 0 ? size : 0) {}

Font Font::systemFont(double size) {
    return Font("System", size);
}

Font Font::boldSystemFont(double size) {
    return Font("System-Bold", size);
}

Font Font::italicSystemFont(double size) {
    return Font("System-Italic", size);
}

} // namespace graphics
