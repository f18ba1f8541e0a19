/*
 * Factories for the swipe recognizer. The private constructor forces shared ownership, and the
 * target-action variant registers one handler before returning.
 */
#include "ui/SwipeGestureRecognizer.h"

namespace ui {

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create() {
    return std::shared_ptr<SwipeGestureRecognizer>(new SwipeGestureRecognizer());
}

std::shared_ptr<SwipeGestureRecognizer>
SwipeGestureRecognizer::createWithTargetAction(const std::shared_ptr<Responder>& target,
                                               const std::string& action) {
    auto recognizer = create();
    recognizer->addTargetAction(target, action);
    return recognizer;
}

} // namespace ui
