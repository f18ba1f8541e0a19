/*
 * Holds weak target–action pairs and, when the window reports the gesture, records where it
 * happened and calls each live target with the recognizer.
 */
#include "ui/GestureRecognizer.h"

#include "ui/View.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

void GestureRecognizer::addTargetAction(const std::shared_ptr<Responder>& target, const std::string& action) {
    if (!target)
        return;
    if (!target->respondsToAction(action))
        throw std::invalid_argument(target->className() + " has no action '" + action + "'");
    for (const auto& existing : m_targets) {
        // Expired entries are skipped, so a new target that reuses a destroyed one's address is
        // still added.
        if (existing.address == target.get() && existing.action == action && !existing.target.expired())
            return;
    }
    m_targets.push_back({target, target.get(), action});
}

void GestureRecognizer::removeTargetAction(const Responder* target, const std::string& action) {
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [&](const Target& entry) {
                                       // Matches by address only, so a destroyed target can still
                                       // be removed; an empty action removes all its pairs.
                                       return entry.address == target &&
                                              (action.empty() || entry.action == action);
                                   }),
                    m_targets.end());
}

graphics::Point GestureRecognizer::locationInView(const View* view) const {
    if (!view)
        return m_location;
    return view->convertPointFromView(m_location, nullptr);
}

void GestureRecognizer::recognize(graphics::Point pointInWindow) {
    // Stored before the actions run, so a target's locationInView reads this gesture's point; the
    // copy keeps the loop intact when an action changes the list, and dead entries are pruned
    // afterwards.
    m_location = pointInWindow;
    auto self = shared_from_this();
    auto targets = m_targets;
    for (const auto& entry : targets) {
        if (auto target = entry.target.lock())
            target->performAction(entry.action, self);
    }
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [](const Target& entry) { return entry.target.expired(); }),
                    m_targets.end());
}

} // namespace ui
