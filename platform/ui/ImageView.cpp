/*
 * Implements a view that draws one image placed by a content mode, built in code or from an
 * interface file through a Coder. imageRect computes where the image lands inside the bounds.
 * applyProperty reads the "image" and "contentMode" keys and passes every other key on to View.
 */
#include "ui/ImageView.h"

#include "ui/Coder.h"

#include <algorithm>
#include <map>

namespace ui {

ImageView::ImageView() {
    // Image views take no touches until user interaction is switched on again.
    setUserInteractionEnabled(false);
}

std::shared_ptr<ImageView> ImageView::create(const graphics::Rect& frame) {
    auto view = std::shared_ptr<ImageView>(new ImageView());
    view->setFrame(frame);
    return view;
}

std::shared_ptr<ImageView> ImageView::createWithImage(std::shared_ptr<graphics::Image> image) {
    auto view = create();
    // The frame takes the image's own size at the origin; a null image keeps the frame from
    // create().
    if (image)
        view->setFrame({{0, 0}, image->size()});
    view->setImage(std::move(image));
    return view;
}

std::shared_ptr<ImageView> ImageView::createWithCoder(const Coder& coder) {
    return decode(std::shared_ptr<ImageView>(new ImageView()), coder);
}

void ImageView::setImageNamed(const std::string& name) {
    // The name is kept even when no image is found and m_image ends up null; applyProperty checks
    // for that case.
    m_imageName = name;
    m_image = graphics::Image::named(name);
}

graphics::Rect ImageView::imageRect() const {
    auto bounds = this->bounds();
    // Zeroing the origin makes the result relative to the view's own top-left corner, not to a
    // scrolled bounds origin.
    bounds.origin = {0, 0};
    if (!m_image || m_image->isEmpty())
        return bounds;
    auto size = m_image->size();
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Example with bounds 200×100 and an image 400×100: sx 0.5, sy 1. Fit takes 0.5, giving
        // 200×50 at (0, 25). Fill takes 1, giving 400×100 at (-100, 0), which spills past both
        // sides.
        double sx = bounds.width() / size.width, sy = bounds.height() / size.height;
        double s = m_contentMode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = size.width * s, h = size.height * s;
        return {(bounds.width() - w) / 2, (bounds.height() - h) / 2, w, h};
    }
    // The remaining modes keep the image's natural size unscaled; the origin goes negative when
    // the image is larger than the bounds.
    case ContentMode::Center:
        return {(bounds.width() - size.width) / 2, (bounds.height() - size.height) / 2, size.width,
                size.height};
    case ContentMode::Top:
        return {(bounds.width() - size.width) / 2, 0, size.width, size.height};
    case ContentMode::Bottom:
        return {(bounds.width() - size.width) / 2, bounds.height() - size.height, size.width, size.height};
    case ContentMode::Left:
        return {0, (bounds.height() - size.height) / 2, size.width, size.height};
    case ContentMode::Right:
        return {bounds.width() - size.width, (bounds.height() - size.height) / 2, size.width, size.height};
    }
    return bounds;
}

graphics::Size ImageView::intrinsicContentSize() const {
    return m_image ? m_image->size() : graphics::Size{0, 0};
}

std::string ImageView::elementKind() const {
    auto kind = View::elementKind();
    // Only the base kind "view" is renamed; any other kind returned by View::elementKind is kept.
    return kind == "view" ? "image" : kind;
}

bool ImageView::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    // Maps the names written in interface files to content modes.
    static const std::map<std::string, ContentMode> modes{
        {"scaleToFill", ContentMode::ScaleToFill},
        {"scaleAspectFit", ContentMode::ScaleAspectFit},
        {"scaleAspectFill", ContentMode::ScaleAspectFill},
        {"center", ContentMode::Center},
        {"top", ContentMode::Top},
        {"bottom", ContentMode::Bottom},
        {"left", ContentMode::Left},
        {"right", ContentMode::Right},
    };
    if (name == "image") {
        auto imageName = coder.string(value, name);
        setImageNamed(imageName);
        // An image name that finds no image is reported through coder.fail.
        if (!m_image)
            coder.fail("no image named '" + imageName + "'");
    } else if (name == "contentMode") {
        auto found = modes.find(coder.string(value, name));
        if (found == modes.end())
            coder.fail("unknown 'contentMode'");
        m_contentMode = found->second;
    } else
        return View::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
