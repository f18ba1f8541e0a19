#pragma once

#include "graphics/Image.h"
#include "ui/ImagePickerControllerDelegate.h"
#include "ui/ImagePickerMediaInfo.h"
#include "ui/ImagePickerTypes.h"
#include "ui/NavigationController.h"

#include <memory>
#include <string>

namespace ui {

// Lets the user pick a picture from the photo library or take one with the camera, both read through
// the installed PhotoSource. The library shows its photos by name ("Photos", with a Cancel button);
// the camera shows "Take Photo" and "Cancel". When editing is allowed, a "Move and Scale" screen
// follows ("Cancel" and "Choose" for a library photo, "Retake" and "Use Photo" for a camera picture)
// and the delegate gets the centred square of the picture as the edited image as well, scaled down to
// the screen's width in pixels when it is larger.
class ImagePickerController : public NavigationController {
public:
    static std::shared_ptr<ImagePickerController> create();

    static bool isSourceTypeAvailable(ImagePickerControllerSourceType sourceType);

    ImagePickerControllerSourceType sourceType() const { return m_sourceType; }
    // Throws std::invalid_argument when the source is not available, as opening it would be a
    // programming error.
    void setSourceType(ImagePickerControllerSourceType sourceType);
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    ImagePickerControllerCameraCaptureMode cameraCaptureMode() const { return m_captureMode; }
    void setCameraCaptureMode(ImagePickerControllerCameraCaptureMode mode) { m_captureMode = mode; }

    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<ImagePickerControllerDelegate>& delegate) { m_delegate = delegate; }

    // From the picker's own screens: a picture was taken or chosen, the edit was accepted, or the user
    // cancelled.
    void pictureTaken(const std::shared_ptr<graphics::Image>& picture, const std::string& photoName);
    void pictureAccepted(const std::shared_ptr<graphics::Image>& picture, const std::string& photoName);
    void cancel();

private:
    ImagePickerController() = default;
    std::shared_ptr<ImagePickerController> self();
    void showSource();

    ImagePickerControllerSourceType m_sourceType = ImagePickerControllerSourceType::PhotoLibrary;
    ImagePickerControllerCameraCaptureMode m_captureMode = ImagePickerControllerCameraCaptureMode::Photo;
    bool m_allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
};

} // namespace ui
