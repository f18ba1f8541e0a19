/*
 * Builds an alert or action sheet: a translucent black view over the whole screen, holding a
 * rounded box with a title, a message and one button per action. Changing the title, message or
 * actions rebuilds the box, which does nothing until the view has loaded. Layout stacks the
 * contents top to bottom and then places the box. A button's tap reaches buttonTapped through
 * actionNamed, by the button's tag; the alert is dismissed before the action's handler runs.
 */
#include "ui/AlertController.h"

#include "graphics/TextLayout.h"
#include "ui/ActionTable.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/View.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double AlertWidth = 270;
constexpr double SheetMargin = 8;
constexpr double Padding = 16;
constexpr double ButtonHeight = 44;

} // namespace

std::shared_ptr<AlertController> AlertController::create(const std::string& title, const std::string& message,
                                                         AlertControllerStyle style) {
    auto alert = std::shared_ptr<AlertController>(new AlertController());
    // Calls the base setTitle directly, since the override's rebuild would return early anyway:
    // the view is not loaded yet.
    alert->ViewController::setTitle(title);
    alert->m_message = message;
    alert->m_style = style;
    alert->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    return alert;
}

void AlertController::setTitle(const std::string& title) {
    ViewController::setTitle(title);
    rebuild();
}

void AlertController::setMessage(const std::string& message) {
    m_message = message;
    rebuild();
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
    if (!action)
        return;
    m_actions.push_back(action);
    rebuild();
}

void AlertController::loadView() {
    // The root view spans the screen bounds at 40% black, dimming everything beneath the box.
    auto dimming = View::create(Screen::main().bounds());
    dimming->setBackgroundColor(graphics::Color::black().withAlpha(0.4));
    setView(dimming);
    m_box = View::create();
    m_box->setBackgroundColor(graphics::Color::white(0.97));
    m_box->layer().setCornerRadius(13);
    dimming->addSubview(m_box);
    rebuild();
}

void AlertController::rebuild() {
    if (!isViewLoaded() || !m_box)
        return;
    // Iterates over a copy because removeFromSuperview changes the subview list being walked.
    for (const auto& view : std::vector<std::shared_ptr<View>>(m_box->subviews()))
        view->removeFromSuperview();
    m_buttons.clear();
    m_titleLabel.reset();
    m_messageLabel.reset();
    if (!title().empty()) {
        m_titleLabel = Label::create();
        m_titleLabel->setElementKind("alert");
        m_titleLabel->setText(title());
        m_titleLabel->setFont(graphics::Font("HelveticaNeue-Bold", 17));
        m_titleLabel->setNumberOfLines(0);
        m_titleLabel->setTextAlignment(graphics::TextAlignment::Center);
        m_box->addSubview(m_titleLabel);
    }
    if (!m_message.empty()) {
        m_messageLabel = Label::create();
        m_messageLabel->setElementKind("message");
        m_messageLabel->setText(m_message);
        m_messageLabel->setFont(graphics::Font("HelveticaNeue", 13));
        m_messageLabel->setNumberOfLines(0);
        m_messageLabel->setTextAlignment(graphics::TextAlignment::Center);
        m_box->addSubview(m_messageLabel);
    }
    auto self = std::static_pointer_cast<AlertController>(shared_from_this());
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const auto& action = m_actions[i];
        auto button = Button::buttonWithType(ButtonType::System);
        button->setElementKind("action");
        // The tag is the action's index in m_actions, which buttonTapped uses to find the action
        // again.
        button->setTag(static_cast<int>(i));
        button->setTitleForState(action->title(), ControlState::Normal);
        if (action->style() == AlertActionStyle::Destructive)
            button->setTitleColorForState(graphics::Color::rgb255(255, 59, 48), ControlState::Normal);
        button->setFont(graphics::Font(
            action->style() == AlertActionStyle::Cancel ? "HelveticaNeue-Bold" : "HelveticaNeue", 17));
        // The enabled flag is read now; changing it on the action later changes the button only at
        // the next rebuild.
        button->setEnabled(action->isEnabled());
        button->addTargetActionForControlEvents(self, "actionButtonTapped:", ControlEvents::TouchUpInside);
        m_box->addSubview(button);
        m_buttons.push_back(button);
    }
    view()->setNeedsLayout();
    layoutChildViews();
}

void AlertController::layoutChildViews() {
    if (!isViewLoaded() || !m_box)
        return;
    auto screen = view()->bounds();
    // An alert is 270 wide; a sheet spans the screen less 8 on each side, e.g. 304 on a 320-wide
    // screen.
    double width = m_style == AlertControllerStyle::Alert ? AlertWidth : screen.width() - 2 * SheetMargin;
    double y = Padding;
    auto placeLabel = [&](const std::shared_ptr<Label>& label) {
        if (!label)
            return;
        auto size =
            graphics::TextLayout::sizeThatFits(label->text(), label->textStyle(), width - 2 * Padding);
        label->setFrame({Padding, y, width - 2 * Padding, size.height});
        // Labels are 4 apart, and the step after the labels tops the last gap up to a full Padding
        // above the buttons.
        y += size.height + 4;
    };
    placeLabel(m_titleLabel);
    placeLabel(m_messageLabel);
    y += Padding - 4;
    for (const auto& button : m_buttons) {
        button->setFrame({0, y, width, ButtonHeight});
        y += ButtonHeight;
    }
    // Example: an alert with a 22-high title, a 16-high message and two buttons gives y 16, 42,
    // 62, 74, 118, 162. On a 320 by 568 screen the box then sits at x 25 and top 203; a sheet's
    // top is instead height − y − 8.
    double x = (screen.width() - width) / 2;
    double top = m_style == AlertControllerStyle::Alert ? (screen.height() - y) / 2
                                                        : screen.height() - y - SheetMargin;
    // A box taller than the screen is pinned to the top instead of starting above it.
    m_box->setFrame({x, std::max(0.0, top), width, y});
}

ActionHandler AlertController::actionNamed(const std::string& name) {
    // The static table is shared by all alerts; bind ties it to this alert, and unknown names fall
    // through to the base class.
    static const ActionTable<AlertController> table{{"actionButtonTapped:", &AlertController::buttonTapped}};
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

void AlertController::buttonTapped(const Sender& sender) {
    // Senders that are not buttons are ignored, as are tags beyond the action list.
    auto button = std::dynamic_pointer_cast<Button>(sender);
    if (!button)
        return;
    auto index = static_cast<std::size_t>(button->tag());
    if (index < m_actions.size())
        selectAction(m_actions[index]);
}

void AlertController::selectAction(const std::shared_ptr<AlertAction>& action) {
    // m_selecting blocks a second tap while the dismissal runs; a disabled action is refused even
    // if its button was built enabled.
    if (m_selecting || !action || !action->isEnabled())
        return;
    m_selecting = true;
    // Capturing self keeps the alert alive until the completion has run.
    auto self = std::static_pointer_cast<AlertController>(shared_from_this());
    // The handler runs once the alert has closed, so it may present another screen.
    dismissViewControllerAnimatedCompletion(true, [self, action] {
        self->m_selecting = false;
        if (action->handler())
            action->handler()(action);
    });
}

} // namespace ui
