/*
 * Implements Button's per-state titles, title colours and images, its size, and its decoding from
 * interface files. Each per-state lookup tries the exact state first, then Normal. Title colours
 * also get system-button defaults before falling back to the tint or white. createWithCoder reads
 * the button type before the generic decode, which routes each property through applyProperty here
 * before handing unknown names to Control.
 */
#include "ui/Button.h"

#include "graphics/TextLayout.h"
#include "ui/Coder.h"

namespace ui {

std::shared_ptr<Button> Button::create(const graphics::Rect& frame) {
    auto button = std::shared_ptr<Button>(new Button());
    button->setFrame(frame);
    return button;
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) {
    // Made with the default empty frame; the type is set after creation.
    auto button = create();
    button->m_type = type;
    return button;
}

std::shared_ptr<Button> Button::createWithCoder(const Coder& coder) {
    auto button = std::shared_ptr<Button>(new Button());
    // Only the text "system" gives a system button; any other text gives Custom, and a non-text
    // value fails through coder.string.
    if (coder.contains("buttonType"))
        button->m_type = coder.string(coder.at("buttonType"), "buttonType") == "system" ? ButtonType::System
                                                                                        : ButtonType::Custom;
    return decode(button, coder);
}

void Button::setTitleForState(const std::string& title, ControlState state) {
    // Title changes affect the intrinsic size, so layout is requested; colour and image setters do
    // not request it.
    m_titles[state] = title;
    setNeedsLayout();
}

std::string Button::titleForState(ControlState state) const {
    auto found = m_titles.find(state);
    if (found != m_titles.end())
        return found->second;
    // Falls back to the Normal title, then to an empty string, so the display never lacks a title
    // value.
    found = m_titles.find(ControlState::Normal);
    return found != m_titles.end() ? found->second : std::string();
}

void Button::setTitleColorForState(graphics::Color color, ControlState state) {
    m_titleColors[state] = color;
}

graphics::Color Button::titleColorForState(ControlState state) const {
    auto found = m_titleColors.find(state);
    if (found != m_titleColors.end())
        return found->second;
    // For system buttons, a state-specific default beats the Normal colour. Example: a system
    // button with only a red Normal colour shows midGrey when Disabled, not red.
    if (state == ControlState::Disabled && m_type == ButtonType::System)
        return graphics::Color::midGrey();
    if (state == ControlState::Selected && m_type == ButtonType::System)
        return tintColor();
    found = m_titleColors.find(ControlState::Normal);
    if (found != m_titleColors.end())
        return found->second;
    // Last resort: tint for system buttons, white for custom ones.
    return m_type == ButtonType::System ? tintColor() : graphics::Color::whiteColor();
}

void Button::setImageForState(std::shared_ptr<graphics::Image> image, ControlState state) {
    m_images[state] = std::move(image);
}

std::shared_ptr<graphics::Image> Button::imageForState(ControlState state) const {
    auto found = m_images.find(state);
    if (found != m_images.end())
        return found->second;
    // Same fallback as titles; returns null when neither the state nor Normal has an image.
    found = m_images.find(ControlState::Normal);
    return found != m_images.end() ? found->second : nullptr;
}

graphics::Size Button::intrinsicContentSize() const {
    auto size = graphics::TextLayout::measure(currentTitle(), m_font);
    if (auto image = currentImage()) {
        size.width += image->size().width;
        size.height = std::max(size.height, image->size().height);
    }
    // Pads the content by 16 in width and 12 in height, with at least 30 in height. Example: a
    // 50x18 title with a 20x20 image gives width 86 and height max(32, 30), which is 32.
    return {size.width + 16, std::max(size.height + 12, 30.0)};
}

std::string Button::elementKind() const {
    auto kind = View::elementKind();
    // Keeps any more specific kind from View; only an empty kind or the generic "view" becomes
    // "button".
    return kind.empty() || kind == "view" ? "button" : kind;
}

bool Button::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    // Most properties fill the Normal entry; only selectedTitle and disabledTitleColor target
    // other states.
    if (name == "title")
        m_titles[ControlState::Normal] = coder.string(value, name);
    else if (name == "selectedTitle")
        m_titles[ControlState::Selected] = coder.string(value, name);
    else if (name == "titleColor")
        m_titleColors[ControlState::Normal] = coder.color(value, name);
    else if (name == "disabledTitleColor")
        m_titleColors[ControlState::Disabled] = coder.color(value, name);
    else if (name == "image") {
        auto imageName = coder.string(value, name);
        auto image = graphics::Image::named(imageName);
        // An unknown image name aborts decoding with an InterfaceError naming the button.
        if (!image)
            coder.fail("no image named '" + imageName + "'");
        m_images[ControlState::Normal] = image;
    } else if (name == "font")
        m_font = coder.font(value, name);
    else if (name == "contentHorizontalAlignment") {
        auto text = coder.string(value, name);
        if (text == "left")
            m_alignment = ContentHorizontalAlignment::Left;
        else if (text == "right")
            m_alignment = ContentHorizontalAlignment::Right;
        else if (text == "center")
            m_alignment = ContentHorizontalAlignment::Center;
        else if (text == "fill")
            m_alignment = ContentHorizontalAlignment::Fill;
        else
            coder.fail("'contentHorizontalAlignment' must be left, center, right or fill");
    } else
        return Control::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
