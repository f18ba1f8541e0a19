#pragma once

#include "foundation/Object.h"
#include "graphics/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

// The phone's photo library and camera, as the image picker reads them. The device implements this and
// installs it; without one, neither source is available. Main thread only.
class PhotoSource : public foundation::Object {
public:
    static void setShared(std::shared_ptr<PhotoSource> source);
    static std::shared_ptr<PhotoSource> shared();

    virtual bool isPhotoLibraryAvailable() const = 0;
    // The library's photos by name, in the order the library shows them.
    virtual std::vector<std::string> photoNames() const = 0;
    // The photo decoded; null when there is no such photo or it cannot be read (the reason is logged).
    virtual std::shared_ptr<graphics::Image> photoNamed(const std::string& name) const = 0;

    virtual bool isCameraAvailable() const = 0;
    // What the camera takes now; null when there is no camera or it gives nothing.
    virtual std::shared_ptr<graphics::Image> capturePhoto() = 0;
};

} // namespace ui
