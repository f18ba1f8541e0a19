#pragma once

#include "graphics/Font.h"
#include "graphics/Image.h"
#include "ui/Control.h"

#include <map>
#include <optional>

namespace ui {

enum class ButtonType { Custom, System };

// A control with a title and an image per state. A tap inside sends touch-up-inside. The title colour
// falls back to the normal state's, then to the tint (system buttons) or white (custom buttons).
class Button : public Control {
public:
    static std::shared_ptr<Button> create(const graphics::Rect& frame = {});
    static std::shared_ptr<Button> buttonWithType(ButtonType type);
    static std::shared_ptr<Button> createWithCoder(const Coder& coder);

    ButtonType buttonType() const { return m_type; }

    void setTitleForState(const std::string& title, ControlState state);
    std::string titleForState(ControlState state) const;
    // The title shown in the current state.
    std::string currentTitle() const { return titleForState(state()); }
    void setTitleColorForState(graphics::Color color, ControlState state);
    graphics::Color titleColorForState(ControlState state) const;
    graphics::Color currentTitleColor() const { return titleColorForState(state()); }
    void setImageForState(std::shared_ptr<graphics::Image> image, ControlState state);
    std::shared_ptr<graphics::Image> imageForState(ControlState state) const;
    std::shared_ptr<graphics::Image> currentImage() const { return imageForState(state()); }
    graphics::Font font() const { return m_font; }
    void setFont(const graphics::Font& font) { m_font = font; }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_alignment; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment) { m_alignment = alignment; }

    graphics::Size intrinsicContentSize() const override;
    std::string elementKind() const override;
    std::string elementText() const override { return currentTitle(); }

protected:
    Button() = default;
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    ButtonType m_type = ButtonType::Custom;
    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, graphics::Color> m_titleColors;
    std::map<ControlState, std::shared_ptr<graphics::Image>> m_images;
    graphics::Font m_font{"HelveticaNeue", 15};
    ContentHorizontalAlignment m_alignment = ContentHorizontalAlignment::Center;
};

} // namespace ui
