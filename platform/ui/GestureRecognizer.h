#pragma once

#include "graphics/Geometry.h"
#include "ui/Responder.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// Recognises a gesture on the view it is attached to (or inside it) and sends its action to its
// targets. Targets are held weakly: a destroyed target is never called. A recognised tap cancels the
// touch for the views beneath by default (no button action, no row selection).
class GestureRecognizer : public foundation::Object {
public:
    // Adding the same target-action pair twice acts once. Throws std::invalid_argument when the target
    // has no action of that name.
    void addTargetAction(const std::shared_ptr<Responder>& target, const std::string& action);
    void removeTargetAction(const Responder* target, const std::string& action);

    std::shared_ptr<View> view() const { return m_view.lock(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    // Where the gesture happened, in the given view's coordinates (null: the window's).
    graphics::Point locationInView(const View* view) const;

    // Sends the action to every live target. Called by the window when the gesture is recognised.
    void recognize(graphics::Point pointInWindow);

protected:
    GestureRecognizer() = default;

private:
    friend class View;
    void setView(const std::shared_ptr<View>& view) { m_view = view; }

    struct Target {
        std::weak_ptr<Responder> target;
        const Responder* address;
        std::string action;
    };
    std::vector<Target> m_targets;
    std::weak_ptr<View> m_view;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    graphics::Point m_location;
};

} // namespace ui
