#pragma once

#include "graphics/Image.h"
#include "ui/View.h"

namespace ui {

// Shows an image fitted by its content mode. Takes no touches unless user interaction is enabled.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const graphics::Rect& frame = {});
    static std::shared_ptr<ImageView> createWithImage(std::shared_ptr<graphics::Image> image);
    static std::shared_ptr<ImageView> createWithCoder(const Coder& coder);

    std::shared_ptr<graphics::Image> image() const { return m_image; }
    void setImage(std::shared_ptr<graphics::Image> image) { m_image = std::move(image); }
    // The bundle name the image came from, when it came from one (for describing the screen).
    const std::string& imageName() const { return m_imageName; }
    void setImageNamed(const std::string& name);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }
    // Where the image is drawn, in the view's coordinates, under the content mode.
    graphics::Rect imageRect() const;

    graphics::Size intrinsicContentSize() const override;
    std::string elementKind() const override;
    std::string elementText() const override { return accessibilityLabel(); }

protected:
    ImageView();
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    std::shared_ptr<graphics::Image> m_image;
    std::string m_imageName;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
};

} // namespace ui
