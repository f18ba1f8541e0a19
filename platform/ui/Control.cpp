/*
 * Keeps target–action registrations, each for a set of events, and calls every live target whose
 * events overlap those sent; a tap on an enabled control sends TouchUpInside. Each target is
 * stored as a weak pointer plus its raw address, so removal can match one already destroyed.
 */
#include "ui/Control.h"

#include "ui/Coder.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

// Built inside a shared_ptr because sendActionsForControlEvents calls shared_from_this.
std::shared_ptr<Control> Control::create(const graphics::Rect& frame) {
    auto control = std::shared_ptr<Control>(new Control());
    control->setFrame(frame);
    return control;
}

void Control::addTargetActionForControlEvents(const std::shared_ptr<Responder>& target,
                                              const std::string& action, ControlEvents events) {
    if (!target)
        return;
    if (!target->respondsToAction(action))
        throw std::invalid_argument(target->className() + " has no action '" + action + "'");
    // Registrations of targets that have gone are dropped here, so their addresses cannot be mistaken
    // for a new target's.
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [](const Target& entry) { return entry.target.expired(); }),
                    m_targets.end());
    // A duplicate must match the events exactly: registering TouchDown and then TouchUpInside for
    // the same target and action gives two entries.
    for (const auto& existing : m_targets) {
        if (existing.address == target.get() && existing.action == action && existing.events == events)
            return;
    }
    m_targets.push_back({target, target.get(), action, events});
}

void Control::removeTargetActionForControlEvents(const Responder* target, const std::string& action,
                                                 ControlEvents events) {
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [&](const Target& entry) {
                                       // An empty action matches every action, and events only
                                       // need to overlap, so passing AllEvents removes every
                                       // registration of that target.
                                       return entry.address == target &&
                                              (action.empty() || entry.action == action) &&
                                              intersects(entry.events, events);
                                   }),
                    m_targets.end());
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    // Holding the control and copying the list keep the loop intact when an action releases the
    // control or adds or removes targets.
    auto self = shared_from_this();
    auto targets = m_targets;
    for (const auto& entry : targets) {
        if (!intersects(entry.events, events))
            continue;
        if (auto target = entry.target.lock())
            target->performAction(entry.action, self);
    }
}

// Disabled wins over highlighted, which wins over selected: a disabled, selected control reports
// Disabled.
ControlState Control::state() const {
    if (!m_enabled)
        return ControlState::Disabled;
    if (m_highlighted)
        return ControlState::Highlighted;
    if (m_selected)
        return ControlState::Selected;
    return ControlState::Normal;
}

std::shared_ptr<View> Control::hitTest(graphics::Point point) {
    return View::hitTest(point);
}

bool Control::handleTap(graphics::Point) {
    // A disabled control swallows the tap: it does not reach the views beneath.
    if (m_enabled)
        sendActionsForControlEvents(ControlEvents::TouchUpInside);
    return true;
}

bool Control::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    // Only enabled and selected are read here; every other name goes to View, whose result is
    // returned as is.
    if (name == "enabled")
        m_enabled = coder.boolean(value, name);
    else if (name == "selected")
        m_selected = coder.boolean(value, name);
    else
        return View::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
