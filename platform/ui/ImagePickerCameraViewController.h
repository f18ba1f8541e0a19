#pragma once

#include "ui/ViewController.h"

#include <memory>
#include <string>

namespace ui {

class Button;
class ImagePickerController;

// The image picker's camera screen: a "Take Photo" shutter button and "Cancel". A camera that gives
// nothing is reported in an alert and nothing is picked.
class ImagePickerCameraViewController : public ViewController {
public:
    static std::shared_ptr<ImagePickerCameraViewController>
    create(const std::shared_ptr<ImagePickerController>& picker);

    static inline const std::string ShutterTitle = "Take Photo";
    static inline const std::string CancelTitle = "Cancel";

    void loadView() override;
    void viewDidLayoutSubviews() override;
    ActionHandler actionNamed(const std::string& name) override;

private:
    ImagePickerCameraViewController() = default;
    void shutterTapped();
    void cancelTapped();

    std::weak_ptr<ImagePickerController> m_picker;
    std::shared_ptr<Button> m_shutterButton;
    std::shared_ptr<Button> m_cancelButton;
};

} // namespace ui
