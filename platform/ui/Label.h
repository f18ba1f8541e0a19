#pragma once

#include "graphics/TextStyle.h"
#include "ui/StyledText.h"
#include "ui/View.h"

namespace ui {

// Text on one line by default, cut with an ellipsis at the end when it does not fit. Takes no touches
// unless user interaction is enabled.
class Label : public View, public StyledText {
public:
    static std::shared_ptr<Label> create(const graphics::Rect& frame = {});
    static std::shared_ptr<Label> createWithCoder(const Coder& coder);

    // 0: as many lines as the text needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines) { m_numberOfLines = lines; }
    graphics::LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(graphics::LineBreakMode mode) { m_lineBreakMode = mode; }
    graphics::TextStyle textStyle() const;

    graphics::Size sizeThatFits(graphics::Size size) const override;
    graphics::Size intrinsicContentSize() const override;
    std::string elementKind() const override;
    std::string elementText() const override { return text(); }

protected:
    Label();
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    int m_numberOfLines = 1;
    graphics::LineBreakMode m_lineBreakMode = graphics::LineBreakMode::TruncateTail;
};

} // namespace ui
