/*
 * Builds the edit screen: the picture in an aspect-filled, clipped image view under a
 * white-bordered square, a title, and two bottom buttons whose titles depend on whether the
 * picture came from the camera. Layout sizes the square to fit between the title and the bottom
 * bar. Accepting passes the unchanged picture and name to the picker, which computes the crop
 * itself; the other button pops back to the screen below.
 */
#include "ui/ImagePickerEditViewController.h"

#include "ui/ActionTable.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double TitleTop = 30;
constexpr double TitleHeight = 30;
constexpr double BarHeight = 72;
constexpr double ButtonWidth = 100;
constexpr double ButtonHeight = 44;

} // namespace

std::shared_ptr<ImagePickerEditViewController>
ImagePickerEditViewController::create(const std::shared_ptr<ImagePickerController>& picker,
                                      std::shared_ptr<graphics::Image> picture, std::string photoName,
                                      bool fromCamera) {
    auto controller = std::shared_ptr<ImagePickerEditViewController>(new ImagePickerEditViewController());
    controller->m_picker = picker;
    controller->m_picture = std::move(picture);
    controller->m_photoName = std::move(photoName);
    controller->m_fromCamera = fromCamera;
    // The screen supplies its own back button, so the navigation bar's is hidden.
    controller->navigationItem()->setHidesBackButton(true);
    return controller;
}

void ImagePickerEditViewController::loadView() {
    auto view = View::create(Screen::main().bounds());
    view->setBackgroundColor(graphics::Color::black());
    auto self = std::static_pointer_cast<Responder>(shared_from_this());

    // The picture fills the kept square, centred, and is cut at its edges: what shows is what is kept.
    m_imageView = ImageView::createWithImage(m_picture);
    m_imageView->setContentMode(ContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    m_cropFrame = View::create();
    m_cropFrame->layer().setBorderColor(graphics::Color::whiteColor());
    m_cropFrame->layer().setBorderWidth(1);
    // The border is only drawn; with interaction off it takes no touches itself.
    m_cropFrame->setUserInteractionEnabled(false);
    m_titleLabel = Label::create();
    m_titleLabel->setText(Title);
    m_titleLabel->setTextColor(graphics::Color::whiteColor());
    m_titleLabel->setTextAlignment(graphics::TextAlignment::Center);

    m_acceptButton = Button::create();
    m_acceptButton->setTitleForState(m_fromCamera ? "Use Photo" : "Choose", ControlState::Normal);
    m_acceptButton->addTargetActionForControlEvents(self, "acceptTapped", ControlEvents::TouchUpInside);
    m_backButton = Button::create();
    m_backButton->setTitleForState(m_fromCamera ? "Retake" : "Cancel", ControlState::Normal);
    m_backButton->addTargetActionForControlEvents(self, "backTapped", ControlEvents::TouchUpInside);

    // The border is added after the image view, so it comes above it in the subview order, and the
    // buttons come last.
    for (const auto& subview : std::initializer_list<std::shared_ptr<View>>{
             m_imageView, m_cropFrame, m_titleLabel, m_acceptButton, m_backButton})
        view->addSubview(subview);
    setView(view);
}

void ImagePickerEditViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    m_titleLabel->setFrame({0, TitleTop, bounds.width(), TitleHeight});
    double top = TitleTop + TitleHeight;
    // The area between title and bottom bar is clamped at zero height for a view shorter than 132
    // points.
    graphics::Rect area{0, top, bounds.width(), std::max(0.0, bounds.height() - top - BarHeight)};
    // The kept square: as wide as the screen (or as tall as the area), in the middle.
    double side = std::min(area.width(), area.height());
    // On a 375 × 667 view: top 60, area height 667 - 60 - 72 = 535, side 375, so the square sits
    // at (0, 140) with midY 327.5.
    graphics::Rect square{area.midX() - side / 2, area.midY() - side / 2, side, side};
    m_imageView->setFrame(square);
    m_cropFrame->setFrame(square);
    // Buttons sit centred in the 72-point bar, y = 667 - 72 + 14 = 609 on that view, the accept
    // button 8 points from the right edge at x = 267.
    double y = bounds.height() - BarHeight + (BarHeight - ButtonHeight) / 2;
    m_backButton->setFrame({8, y, ButtonWidth, ButtonHeight});
    m_acceptButton->setFrame({bounds.width() - ButtonWidth - 8, y, ButtonWidth, ButtonHeight});
}

void ImagePickerEditViewController::acceptTapped() {
    if (auto picker = m_picker.lock())
        picker->pictureAccepted(m_picture, m_photoName);
}

void ImagePickerEditViewController::backTapped() {
    // The edit screen was pushed on the source screen, so popping returns to the library or the
    // camera.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

ActionHandler ImagePickerEditViewController::actionNamed(const std::string& name) {
    static const ActionTable<ImagePickerEditViewController> table{
        {"acceptTapped", &ImagePickerEditViewController::acceptTapped},
        {"backTapped", &ImagePickerEditViewController::backTapped},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

} // namespace ui
