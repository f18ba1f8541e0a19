/*
 * Builds constraints and marks views for layout when a constant or the active flag changes. The
 * holder is marked, and on a constant change so is the first item's superview. One table maps
 * attributes to and from their names for the log and for lookups.
 */
#include "ui/LayoutConstraint.h"

#include "foundation/Format.h"
#include "ui/View.h"

#include <array>
#include <utility>

namespace ui {

namespace {

// One table serves both directions; NotAnAttribute has no entry, so each lookup has its own
// fallback.
const std::array<std::pair<LayoutAttribute, const char*>, 18> AttributeNames{{
    {LayoutAttribute::Left, "left"},
    {LayoutAttribute::Right, "right"},
    {LayoutAttribute::Top, "top"},
    {LayoutAttribute::Bottom, "bottom"},
    {LayoutAttribute::Leading, "leading"},
    {LayoutAttribute::Trailing, "trailing"},
    {LayoutAttribute::Width, "width"},
    {LayoutAttribute::Height, "height"},
    {LayoutAttribute::CenterX, "centerX"},
    {LayoutAttribute::CenterY, "centerY"},
    {LayoutAttribute::LeftMargin, "leftMargin"},
    {LayoutAttribute::RightMargin, "rightMargin"},
    {LayoutAttribute::TopMargin, "topMargin"},
    {LayoutAttribute::BottomMargin, "bottomMargin"},
    {LayoutAttribute::LeadingMargin, "leadingMargin"},
    {LayoutAttribute::TrailingMargin, "trailingMargin"},
    {LayoutAttribute::CenterXWithinMargins, "centerXWithinMargins"},
    {LayoutAttribute::CenterYWithinMargins, "centerYWithinMargins"},
}};

std::string itemName(const std::shared_ptr<View>& view) {
    // The weak item has expired.
    if (!view)
        return "(gone)";
    if (!view->accessibilityIdentifier().empty())
        return view->accessibilityIdentifier();
    return view->className();
}

} // namespace

std::shared_ptr<LayoutConstraint>
LayoutConstraint::create(const std::shared_ptr<View>& firstItem, LayoutAttribute firstAttribute,
                         LayoutRelation relation, const std::shared_ptr<View>& secondItem,
                         LayoutAttribute secondAttribute, double multiplier, double constant) {
    auto constraint = std::shared_ptr<LayoutConstraint>(new LayoutConstraint());
    constraint->m_firstItem = firstItem;
    constraint->m_firstAttribute = firstAttribute;
    constraint->m_relation = relation;
    constraint->m_secondItem = secondItem;
    // Without a second item, the second attribute is forced to NotAnAttribute, whatever was
    // passed. So a size constraint always has that shape, which description and the solver test
    // for.
    constraint->m_secondAttribute = secondItem ? secondAttribute : LayoutAttribute::NotAnAttribute;
    constraint->m_multiplier = multiplier;
    constraint->m_constant = constant;
    return constraint;
}

void LayoutConstraint::setConstant(double constant) {
    // Setting the same value triggers no layout.
    if (constant == m_constant)
        return;
    m_constant = constant;
    // The first item's superview is marked as well, since it can differ from the holder.
    if (auto holder = m_holder.lock())
        holder->setNeedsLayout();
    if (auto first = m_firstItem.lock()) {
        if (auto parent = first->superview())
            parent->setNeedsLayout();
    }
}

void LayoutConstraint::setActive(bool active) {
    // The holder is marked even when the flag does not change.
    m_active = active;
    if (auto holder = m_holder.lock())
        holder->setNeedsLayout();
}

std::string LayoutConstraint::description() const {
    auto text = itemName(m_firstItem.lock()) + "." + attributeName(m_firstAttribute) + " = ";
    // Example: label.top tied to field.topMargin with multiplier 1 and constant 5 reads "label.top
    // = 1 × field.topMargin + 5"; a size constraint, or one whose second item is gone, reads like
    // "label.height = 44".
    if (m_secondItem.lock() && m_secondAttribute != LayoutAttribute::NotAnAttribute)
        text += foundation::format("%g × ", m_multiplier) + itemName(m_secondItem.lock()) + "." +
                attributeName(m_secondAttribute) + " + ";
    return text + foundation::format("%g", m_constant);
}

std::string LayoutConstraint::attributeName(LayoutAttribute attribute) {
    // Linear search of the table; an attribute missing from it, NotAnAttribute included, gives
    // "notAnAttribute".
    for (const auto& [value, name] : AttributeNames) {
        if (value == attribute)
            return name;
    }
    return "notAnAttribute";
}

LayoutAttribute LayoutConstraint::attributeNamed(const std::string& name) {
    for (const auto& [value, attributeName] : AttributeNames) {
        // Exact, case-sensitive match against the table's names.
        if (name == attributeName)
            return value;
    }
    return LayoutAttribute::NotAnAttribute;
}

} // namespace ui
