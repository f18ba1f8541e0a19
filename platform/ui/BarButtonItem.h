#pragma once

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Responder.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class NavigationBar;

enum class BarButtonItemStyle { Plain, Done };

// A button in a navigation bar: a title or an image, and one weak target-action pair. The bar makes a
// button view for it; a tap sends the action with the item as sender.
class BarButtonItem : public foundation::Object {
public:
    // Throws std::invalid_argument when the target has no action of that name.
    static std::shared_ptr<BarButtonItem> create(const std::string& title, BarButtonItemStyle style,
                                                 const std::shared_ptr<Responder>& target,
                                                 const std::string& action);
    static std::shared_ptr<BarButtonItem> create(std::shared_ptr<graphics::Image> image,
                                                 BarButtonItemStyle style,
                                                 const std::shared_ptr<Responder>& target,
                                                 const std::string& action);

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    std::shared_ptr<graphics::Image> image() const { return m_image; }
    void setImage(std::shared_ptr<graphics::Image> image);
    BarButtonItemStyle style() const { return m_style; }
    void setStyle(BarButtonItemStyle style) { m_style = style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::optional<graphics::Color> tintColor() const { return m_tintColor; }
    void setTintColor(graphics::Color color) { m_tintColor = color; }
    std::shared_ptr<Responder> target() const { return m_target.lock(); }
    const std::string& action() const { return m_action; }
    // Readable name for describing the screen and finding the button: the title, else the
    // accessibility label.
    const std::string& accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { m_accessibilityLabel = std::move(label); }

    // Sends the action to the target if it is still alive and the item is enabled.
    void sendAction();

private:
    BarButtonItem() = default;
    void changed();
    friend class NavigationBar;

    std::string m_title;
    std::shared_ptr<graphics::Image> m_image;
    BarButtonItemStyle m_style = BarButtonItemStyle::Plain;
    bool m_enabled = true;
    std::optional<graphics::Color> m_tintColor;
    std::weak_ptr<Responder> m_target;
    std::string m_action;
    std::string m_accessibilityLabel;
    std::weak_ptr<NavigationBar> m_bar;
};

} // namespace ui
