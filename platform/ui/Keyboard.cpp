/*
 * Slides the on-screen keyboard between a frame just below its superview (or the main screen) and
 * the bottom Height points of it. Each slide is announced through the default notification center
 * with will and did notifications. show and hide flip m_shown and bump m_generation. Each
 * animation's completion checks that generation, so the completion of an interrupted show or hide
 * posts nothing and changes nothing.
 */
#include "ui/Keyboard.h"

#include "foundation/NotificationCenter.h"
#include "ui/Animator.h"
#include "ui/ReturnKey.h"
#include "ui/Screen.h"
#include "ui/TextInput.h"
#include "ui/Window.h"

namespace ui {

std::shared_ptr<Keyboard> Keyboard::create() {
    auto keyboard = std::shared_ptr<Keyboard>(new Keyboard());
    keyboard->setHidden(true);
    keyboard->setBackgroundColor(graphics::Color::rgb255(209, 212, 217));
    // No superview yet, so this frame comes from the main screen's bounds.
    keyboard->setFrame(keyboard->hiddenFrame());
    return keyboard;
}

std::string Keyboard::returnKeyTitle() const {
    // Falls back to the default return key type when there is no window, no first responder, or
    // the first responder is not a TextInput.
    auto input = std::dynamic_pointer_cast<TextInput>(window() ? window()->firstResponder() : nullptr);
    return ReturnKey::title(input ? input->returnKeyType() : ReturnKeyType::Default);
}

graphics::Rect Keyboard::shownFrame() const {
    auto screen = superview() ? superview()->bounds() : Screen::main().bounds();
    // Example: bounds of 320 × 568 give {0, 352, 320, 216}; hiddenFrame gives {0, 568, 320, 216},
    // just below the bottom edge.
    return {0, screen.height() - Height, screen.width(), Height};
}

graphics::Rect Keyboard::hiddenFrame() const {
    auto screen = superview() ? superview()->bounds() : Screen::main().bounds();
    return {0, screen.height(), screen.width(), Height};
}

void Keyboard::show() {
    auto end = shownFrame();
    if (m_shown) {
        // Another input took over: the keyboard stays, and says so again.
        post(WillShowNotification, end, end);
        // Begin and end are both the shown frame, so observers see no movement.
        post(DidShowNotification, end, end);
        return;
    }
    auto begin = hiddenFrame();
    m_shown = true;
    auto generation = ++m_generation;
    setHidden(false);
    // Placed below the edge without animation, so the slide always starts from there, wherever the
    // view was left.
    performWithoutAnimation([&] { setFrame(begin); });
    post(WillShowNotification, begin, end);
    // The completion holds only a weak reference, so a pending animation does not keep the
    // keyboard alive.
    std::weak_ptr<Keyboard> weak = std::static_pointer_cast<Keyboard>(shared_from_this());
    Animator::animate(
        AnimationDuration, 0, AnimationOptions::None, [&] { setFrame(end); },
        [weak, generation, begin, end](bool) {
            auto self = weak.lock();
            // A hide or another show since this one has bumped the generation, and then the
            // did-show is dropped.
            if (self && self->m_generation == generation)
                self->post(DidShowNotification, begin, end);
        });
}

void Keyboard::hide() {
    // A second hide in a row posts nothing.
    if (!m_shown)
        return;
    m_shown = false;
    auto generation = ++m_generation;
    auto begin = shownFrame();
    auto end = hiddenFrame();
    post(WillHideNotification, begin, end);
    std::weak_ptr<Keyboard> weak = std::static_pointer_cast<Keyboard>(shared_from_this());
    Animator::animate(
        AnimationDuration, 0, AnimationOptions::None, [&] { setFrame(end); },
        [weak, generation, begin, end](bool) {
            auto self = weak.lock();
            if (!self || self->m_generation != generation)
                return;
            // Hidden only when this hide's slide finishes, and not at all if a show started
            // meanwhile, so the view stays visible while it slides out.
            self->setHidden(true);
            self->post(DidHideNotification, begin, end);
        });
}

bool Keyboard::handleTap(graphics::Point) {
    // Swallows every tap that reaches it, so views behind the keyboard get no taps on its area.
    return true;
}

void Keyboard::post(const std::string& name, const graphics::Rect& begin, const graphics::Rect& end) {
    // The notification has no sender object, and the duration is always AnimationDuration, also
    // for the re-show that does not animate.
    foundation::NotificationCenter::defaultCenter().post(name, nullptr,
                                                         {{FrameBeginUserInfoKey, begin},
                                                          {FrameEndUserInfoKey, end},
                                                          {AnimationDurationUserInfoKey, AnimationDuration}});
}

} // namespace ui
