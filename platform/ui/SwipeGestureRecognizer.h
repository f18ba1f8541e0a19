/*
 * Declares a gesture recognizer that holds one swipe direction, right unless set otherwise. It can
 * be made only through the static factories, because its constructor is private.
 */
#pragma once

#include "ui/GestureRecognizer.h"
#include "ui/ViewTypes.h"

namespace ui {

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<SwipeGestureRecognizer> create();
    static std::shared_ptr<SwipeGestureRecognizer>
    createWithTargetAction(const std::shared_ptr<Responder>& target, const std::string& action);
    // The direction it recognises (right by default).
    SwipeDirection direction() const { return m_direction; }
    void setDirection(SwipeDirection direction) { m_direction = direction; }

private:
    SwipeGestureRecognizer() = default;
    SwipeDirection m_direction = SwipeDirection::Right;
};

} // namespace ui
