#pragma once

#include "graphics/Image.h"
#include "ui/ViewController.h"

#include <memory>
#include <string>

namespace ui {

class Button;
class ImagePickerController;
class ImageView;
class Label;
class View;

// "Move and Scale": shows the square of the picture that the picker keeps, framed. Accepting
// ("Choose", or "Use Photo" for a camera picture) hands the picture to the picker; "Cancel" goes back
// to the library, "Retake" to the camera.
class ImagePickerEditViewController : public ViewController {
public:
    static std::shared_ptr<ImagePickerEditViewController>
    create(const std::shared_ptr<ImagePickerController>& picker, std::shared_ptr<graphics::Image> picture,
           std::string photoName, bool fromCamera);

    static inline const std::string Title = "Move and Scale";

    std::shared_ptr<graphics::Image> picture() const { return m_picture; }

    void loadView() override;
    void viewDidLayoutSubviews() override;
    ActionHandler actionNamed(const std::string& name) override;

private:
    ImagePickerEditViewController() = default;
    void acceptTapped();
    void backTapped();

    std::weak_ptr<ImagePickerController> m_picker;
    std::shared_ptr<graphics::Image> m_picture;
    std::string m_photoName;
    bool m_fromCamera = false;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<View> m_cropFrame;
    std::shared_ptr<Button> m_acceptButton;
    std::shared_ptr<Button> m_backButton;
};

} // namespace ui
