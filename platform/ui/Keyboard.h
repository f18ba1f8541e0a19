#pragma once

#include "ui/View.h"

#include <cstdint>
#include <string>

namespace ui {

class Responder;

// The on-screen keyboard: a view at the bottom of the window, 216 points high in portrait. It shows when
// a text input becomes first responder and hides when the last one resigns, posting the keyboard
// notifications with the frames in the window's coordinates. While shown it takes the taps that fall
// on it; keys are not views: typing goes to the first responder.
class Keyboard : public View {
public:
    static std::shared_ptr<Keyboard> create();

    static constexpr double Height = 216;
    static constexpr double AnimationDuration = 0.25;

    // Notification names and user-info keys (graphics::Rect frames, double duration).
    static inline const std::string WillShowNotification = "KeyboardWillShowNotification";
    static inline const std::string DidShowNotification = "KeyboardDidShowNotification";
    static inline const std::string WillHideNotification = "KeyboardWillHideNotification";
    static inline const std::string DidHideNotification = "KeyboardDidHideNotification";
    static inline const std::string FrameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
    static inline const std::string FrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
    static inline const std::string AnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";

    bool isShown() const { return m_shown; }
    // The return key's title for the window's first responder ("return" when it names no other).
    std::string returnKeyTitle() const;
    // The frame when shown and when hidden (below the screen), in the window's coordinates.
    graphics::Rect shownFrame() const;
    graphics::Rect hiddenFrame() const;

    // Called by the window when first responders change.
    void show();
    void hide();

    bool handleTap(graphics::Point point) override;
    std::string elementKind() const override { return ""; }

private:
    Keyboard() = default;
    void post(const std::string& name, const graphics::Rect& begin, const graphics::Rect& end);
    bool m_shown = false;
    std::uint64_t m_generation = 0; // a finished animation of an older show or hide does nothing
};

} // namespace ui
