#pragma once

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/TextStyle.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ui {

class Coder;

// The text a label, a text field or a text view shows and how it is set: font, colour and alignment, and
// the interface-file properties that name them. The one place for what the three have in common.
class StyledText {
public:
    virtual ~StyledText() = default;

    const std::string& text() const { return m_text; }
    virtual void setText(const std::string& text) { m_text = text; }
    graphics::Font font() const { return m_font; }
    void setFont(const graphics::Font& font) { m_font = font; }
    graphics::Color textColor() const { return m_textColor; }
    void setTextColor(graphics::Color color) { m_textColor = color; }
    graphics::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(graphics::TextAlignment alignment) { m_alignment = alignment; }

protected:
    explicit StyledText(graphics::Font font) : m_font(std::move(font)) {}
    // Replaces the text without what a subclass's setText adds: an edit, a value read from a file.
    void storeText(std::string text) { m_text = std::move(text); }
    // The font, colour and alignment as a style; the view adds its own line rules.
    graphics::TextStyle baseTextStyle() const;
    // Reads "text", "font", "textColor" and "textAlignment"; false for any other property.
    bool applyTextProperty(const std::string& name, const nlohmann::json& value, const Coder& coder);

private:
    std::string m_text;
    graphics::Font m_font;
    graphics::Color m_textColor = graphics::Color::black();
    graphics::TextAlignment m_alignment = graphics::TextAlignment::Natural;
};

} // namespace ui
