/*
 * Merges the StyledText base style with the label's line count and break mode, and both sizing
 * calls measure with that style. When decoding, text properties go to StyledText first, then the
 * label's two names, then View.
 */
#include "ui/Label.h"

#include "graphics/TextLayout.h"
#include "ui/Coder.h"
#include "ui/TextAlignmentNames.h"

namespace ui {

Label::Label() : StyledText(graphics::Font("HelveticaNeue", 17)) {
    // Taps pass to the views behind the label until interaction is enabled.
    setUserInteractionEnabled(false);
}

std::shared_ptr<Label> Label::create(const graphics::Rect& frame) {
    auto label = std::shared_ptr<Label>(new Label());
    label->setFrame(frame);
    return label;
}

std::shared_ptr<Label> Label::createWithCoder(const Coder& coder) {
    return decode(std::shared_ptr<Label>(new Label()), coder);
}

graphics::TextStyle Label::textStyle() const {
    graphics::TextStyle style = baseTextStyle();
    style.numberOfLines = m_numberOfLines;
    style.lineBreakMode = m_lineBreakMode;
    return style;
}

graphics::Size Label::sizeThatFits(graphics::Size size) const {
    // Only the width of the proposed size is passed on; its height is ignored.
    return graphics::TextLayout::sizeThatFits(text(), textStyle(), size.width);
}

graphics::Size Label::intrinsicContentSize() const {
    if (text().empty())
        return {0, 0};
    // One-line labels are measured with width 0 and the rest with the frame's current width, so a
    // multi-line label's intrinsic height depends on the width it has when asked.
    return graphics::TextLayout::sizeThatFits(text(), textStyle(),
                                              m_numberOfLines == 1 ? 0 : frame().width());
}

std::string Label::elementKind() const {
    auto kind = View::elementKind();
    // Any other kind View reports is kept as it is.
    return kind.empty() || kind == "view" ? "label" : kind;
}

bool Label::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    if (applyTextProperty(name, value, coder))
        return true;
    // The number is cast to int, so a fractional value is truncated toward zero.
    if (name == "numberOfLines")
        m_numberOfLines = static_cast<int>(coder.number(value, name));
    else if (name == "lineBreakMode") {
        auto mode = TextAlignmentNames::lineBreakModeNamed(coder.string(value, name));
        // An unknown mode name is reported through the coder with this message.
        if (!mode)
            coder.fail("unknown 'lineBreakMode'");
        m_lineBreakMode = *mode;
    } else
        return View::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
