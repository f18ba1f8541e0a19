/*
 * Builds tap recognizers only through a shared_ptr, since the constructor is private; the second
 * factory also registers one target-action pair on the new recognizer.
 */
#include "ui/TapGestureRecognizer.h"

namespace ui {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create() {
    return std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer());
}

std::shared_ptr<TapGestureRecognizer>
TapGestureRecognizer::createWithTargetAction(const std::shared_ptr<Responder>& target,
                                             const std::string& action) {
    auto recognizer = create();
    recognizer->addTargetAction(target, action);
    return recognizer;
}

} // namespace ui
