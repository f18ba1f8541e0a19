/*
 * Builds the shared text style from the stored font, colour and alignment, and applies the four
 * text properties of an interface file. Any other name returns false, so the caller can handle it
 * itself.
 */
#include "ui/StyledText.h"

#include "ui/Coder.h"

namespace ui {

graphics::TextStyle StyledText::baseTextStyle() const {
    graphics::TextStyle style;
    style.font = m_font;
    style.color = m_textColor;
    style.alignment = m_alignment;
    return style;
}

bool StyledText::applyTextProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    if (name == "text")
        m_text = coder.string(value, name);
    else if (name == "font")
        m_font = coder.font(value, name);
    else if (name == "textColor")
        m_textColor = coder.color(value, name);
    else if (name == "textAlignment")
        m_alignment = coder.textAlignment(value, name);
    else
        return false;
    return true;
}

} // namespace ui
