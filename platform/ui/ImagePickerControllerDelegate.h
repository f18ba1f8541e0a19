#pragma once

#include "ui/ImagePickerMediaInfo.h"

#include <memory>

namespace ui {

class ImagePickerController;

// Both operations are optional; by default the picker dismisses itself (animated), and a picked
// picture goes nowhere.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void
    imagePickerControllerDidFinishPickingMediaWithInfo(const std::shared_ptr<ImagePickerController>& picker,
                                                       const ImagePickerMediaInfo& info);
    virtual void imagePickerControllerDidCancel(const std::shared_ptr<ImagePickerController>& picker);
};

} // namespace ui
