#pragma once

#include "ui/ControlTypes.h"
#include "ui/View.h"

#include <string>
#include <vector>

namespace ui {

// A view that sends actions to targets when its events happen. Targets are weak: a destroyed target is
// never called. Adding the same target, action and events again has no further effect.
class Control : public View {
public:
    static std::shared_ptr<Control> create(const graphics::Rect& frame = {});

    // Throws std::invalid_argument when the target has no action of that name.
    void addTargetActionForControlEvents(const std::shared_ptr<Responder>& target, const std::string& action,
                                         ControlEvents events);
    void removeTargetActionForControlEvents(const Responder* target, const std::string& action,
                                            ControlEvents events);
    std::size_t targetActionCount() const { return m_targets.size(); }
    void sendActionsForControlEvents(ControlEvents events);

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    ControlState state() const;

    std::shared_ptr<View> hitTest(graphics::Point point) override;
    bool handleTap(graphics::Point point) override;
    // An enabled control takes its own tap ahead of a tap recogniser of a view above it, so a button
    // inside a view that ends editing on a tap still acts.
    bool recognizesOwnTaps() const override { return isEnabled() && !isHidden(); }

protected:
    Control() = default;
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    struct Target {
        std::weak_ptr<Responder> target;
        const Responder* address;
        std::string action;
        ControlEvents events;
    };
    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
