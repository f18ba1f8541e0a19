#pragma once

#include "graphics/Font.h"
#include "graphics/TextStyle.h"
#include "ui/View.h"

namespace ui {

// Text on one line by default, cut with an ellipsis at the end when it does not fit. Takes no touches
// unless user interaction is enabled.
class Label : public View {
public:
    static std::shared_ptr<Label> create(const graphics::Rect& frame = {});
    static std::shared_ptr<Label> createWithCoder(const Coder& coder);

    const std::string& text() const { return m_text; }
    virtual void setText(const std::string& text);
    graphics::Font font() const { return m_font; }
    void setFont(const graphics::Font& font) { m_font = font; }
    graphics::Color textColor() const { return m_textColor; }
    void setTextColor(graphics::Color color) { m_textColor = color; }
    graphics::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(graphics::TextAlignment alignment) { m_alignment = alignment; }
    // 0: as many lines as the text needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines) { m_numberOfLines = lines; }
    graphics::LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(graphics::LineBreakMode mode) { m_lineBreakMode = mode; }
    graphics::TextStyle textStyle() const;

    graphics::Size sizeThatFits(graphics::Size size) const override;
    graphics::Size intrinsicContentSize() const override;
    std::string elementKind() const override;
    std::string elementText() const override { return m_text; }

protected:
    Label();
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    std::string m_text;
    graphics::Font m_font{"HelveticaNeue", 17};
    graphics::Color m_textColor = graphics::Color::black();
    graphics::TextAlignment m_alignment = graphics::TextAlignment::Natural;
    int m_numberOfLines = 1;
    graphics::LineBreakMode m_lineBreakMode = graphics::LineBreakMode::TruncateTail;
};

} // namespace ui
