/*
 * Builds an action through the private constructor and fills in its fields. An empty handler is
 * kept, so selecting that action only closes the alert.
 */
#include "ui/AlertAction.h"

namespace ui {

std::shared_ptr<AlertAction> AlertAction::create(const std::string& title, AlertActionStyle style,
                                                 Handler handler) {
    auto action = std::shared_ptr<AlertAction>(new AlertAction());
    action->m_title = title;
    action->m_style = style;
    action->m_handler = std::move(handler);
    return action;
}

} // namespace ui
