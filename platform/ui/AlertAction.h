/*
 * One alert button: a title, a style that sets the button's font and colour, an enabled flag, and
 * a handler that is called with the action itself. Instances come only from create, as
 * shared_ptrs.
 */
#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };

// One button of an alert or action sheet. Its handler runs after the alert has closed.
class AlertAction : public foundation::Object {
public:
    using Handler = std::function<void(const std::shared_ptr<AlertAction>& action)>;

    static std::shared_ptr<AlertAction> create(const std::string& title, AlertActionStyle style,
                                               Handler handler = {});
    // Same as create, under a longer name.
    static std::shared_ptr<AlertAction>
    actionWithTitleStyleHandler(const std::string& title, AlertActionStyle style, Handler handler = {}) {
        return create(title, style, std::move(handler));
    }

    const std::string& title() const { return m_title; }
    AlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const Handler& handler() const { return m_handler; }

private:
    AlertAction() = default;
    std::string m_title;
    AlertActionStyle m_style = AlertActionStyle::Default;
    // The alert reads this both when it builds the buttons and again when an action is selected.
    bool m_enabled = true;
    Handler m_handler;
};

} // namespace ui
