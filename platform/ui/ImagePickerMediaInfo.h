#pragma once

#include "graphics/Geometry.h"
#include "graphics/Image.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// What the image picker hands its delegate when the user has picked a picture.
struct ImagePickerMediaInfo {
    static inline const std::string ImageMediaType = "public.image";

    std::string mediaType = ImageMediaType;
    std::shared_ptr<graphics::Image> originalImage;
    // Only when the picker allows editing: the part of the original the user kept (a square), and
    // that part as an image of its own, no wider than the screen in pixels.
    std::shared_ptr<graphics::Image> editedImage;
    std::optional<graphics::Rect> cropRect; // in the original's pixels
    // The library photo's name; empty for a camera picture.
    std::string photoName;
};

} // namespace ui
