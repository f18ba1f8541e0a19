/*
 * Builds the picker's camera screen: a black full-screen view with Cancel at the bottom left and
 * the shutter centred in a bottom bar. The shutter asks the shared PhotoSource for a picture and
 * hands it to the picker, or shows an alert and stays on this screen; Cancel asks the picker to
 * cancel. The picker is held weakly, so both buttons do nothing once it is gone.
 */
#include "ui/ImagePickerCameraViewController.h"

#include "ui/ActionTable.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/PhotoSource.h"
#include "ui/Screen.h"

namespace ui {

namespace {

constexpr double BarHeight = 96;
constexpr double ButtonWidth = 100;
constexpr double ButtonHeight = 44;

} // namespace

std::shared_ptr<ImagePickerCameraViewController>
ImagePickerCameraViewController::create(const std::shared_ptr<ImagePickerController>& picker) {
    auto controller = std::shared_ptr<ImagePickerCameraViewController>(new ImagePickerCameraViewController());
    controller->m_picker = picker;
    return controller;
}

void ImagePickerCameraViewController::loadView() {
    auto view = View::create(Screen::main().bounds());
    view->setBackgroundColor(graphics::Color::black());
    auto self = std::static_pointer_cast<Responder>(shared_from_this());
    m_shutterButton = Button::create();
    m_shutterButton->setTitleForState(ShutterTitle, ControlState::Normal);
    // The buttons hold this controller weakly, so it and its buttons do not keep each other alive;
    // the action names are the ones actionNamed binds.
    m_shutterButton->addTargetActionForControlEvents(self, "shutterTapped", ControlEvents::TouchUpInside);
    m_cancelButton = Button::create();
    m_cancelButton->setTitleForState(CancelTitle, ControlState::Normal);
    m_cancelButton->addTargetActionForControlEvents(self, "cancelTapped", ControlEvents::TouchUpInside);
    view->addSubview(m_shutterButton);
    view->addSubview(m_cancelButton);
    setView(view);
}

void ImagePickerCameraViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    // The buttons are centred vertically in the bar: on a 667-point-high view y = 667 - 96 + 26 =
    // 597, and the shutter's x on a 375-point width is (375 - 100) / 2 = 137.5.
    double y = bounds.height() - BarHeight + (BarHeight - ButtonHeight) / 2;
    m_cancelButton->setFrame({8, y, ButtonWidth, ButtonHeight});
    m_shutterButton->setFrame({(bounds.width() - ButtonWidth) / 2, y, ButtonWidth, ButtonHeight});
}

void ImagePickerCameraViewController::shutterTapped() {
    auto picker = m_picker.lock();
    auto source = PhotoSource::shared();
    if (!picker)
        return;
    // No installed source and no picture both lead to the alert; camera pictures carry an empty
    // photo name.
    auto picture = source ? source->capturePhoto() : nullptr;
    if (!picture) {
        auto alert = AlertController::create("Unable to Take Photo", "The camera gave no picture.",
                                             AlertControllerStyle::Alert);
        alert->addAction(AlertAction::create("OK", AlertActionStyle::Default));
        presentViewControllerAnimatedCompletion(alert, true, nullptr);
        return;
    }
    picker->pictureTaken(picture, "");
}

void ImagePickerCameraViewController::cancelTapped() {
    if (auto picker = m_picker.lock())
        picker->cancel();
}

ActionHandler ImagePickerCameraViewController::actionNamed(const std::string& name) {
    static const ActionTable<ImagePickerCameraViewController> table{
        {"shutterTapped", &ImagePickerCameraViewController::shutterTapped},
        {"cancelTapped", &ImagePickerCameraViewController::cancelTapped},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

} // namespace ui
