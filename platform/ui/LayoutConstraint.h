#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

namespace ui {

class View;

enum class LayoutAttribute {
    NotAnAttribute,
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    Width,
    Height,
    CenterX,
    CenterY,
    LeftMargin,
    RightMargin,
    TopMargin,
    BottomMargin,
    LeadingMargin,
    TrailingMargin,
    CenterXWithinMargins,
    CenterYWithinMargins,
};

enum class LayoutRelation { Equal };

// first.firstAttribute = multiplier × second.secondAttribute + constant, held by a view (normally the
// closest common ancestor of the two items). Without a second item the constraint fixes a size. The
// constant may change at any time, also inside an animation; the holder lays out again.
class LayoutConstraint : public foundation::Object {
public:
    static std::shared_ptr<LayoutConstraint> create(const std::shared_ptr<View>& firstItem,
                                                    LayoutAttribute firstAttribute, LayoutRelation relation,
                                                    const std::shared_ptr<View>& secondItem,
                                                    LayoutAttribute secondAttribute, double multiplier,
                                                    double constant);
    // The framework's long form, for code written as phone code is.
    static std::shared_ptr<LayoutConstraint>
    constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        const std::shared_ptr<View>& firstItem, LayoutAttribute firstAttribute, LayoutRelation relation,
        const std::shared_ptr<View>& secondItem, LayoutAttribute secondAttribute, double multiplier,
        double constant) {
        return create(firstItem, firstAttribute, relation, secondItem, secondAttribute, multiplier, constant);
    }

    std::shared_ptr<View> firstItem() const { return m_firstItem.lock(); }
    LayoutAttribute firstAttribute() const { return m_firstAttribute; }
    LayoutRelation relation() const { return m_relation; }
    std::shared_ptr<View> secondItem() const { return m_secondItem.lock(); }
    LayoutAttribute secondAttribute() const { return m_secondAttribute; }
    double multiplier() const { return m_multiplier; }
    double constant() const { return m_constant; }
    void setConstant(double constant);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }

    // The view holding the constraint (set by View::addConstraint).
    std::shared_ptr<View> holder() const { return m_holder.lock(); }
    // A readable form for the log: "label.top = 1 × field.topMargin + 5".
    std::string description() const;

    static std::string attributeName(LayoutAttribute attribute);
    // NotAnAttribute when the name is unknown.
    static LayoutAttribute attributeNamed(const std::string& name);

private:
    friend class View;
    friend class LayoutSolver;
    LayoutConstraint() = default;
    void setHolder(const std::shared_ptr<View>& holder) { m_holder = holder; }

    std::weak_ptr<View> m_firstItem;
    LayoutAttribute m_firstAttribute = LayoutAttribute::NotAnAttribute;
    LayoutRelation m_relation = LayoutRelation::Equal;
    std::weak_ptr<View> m_secondItem;
    LayoutAttribute m_secondAttribute = LayoutAttribute::NotAnAttribute;
    double m_multiplier = 1;
    double m_constant = 0;
    bool m_active = true;
    std::string m_identifier;
    std::weak_ptr<View> m_holder;
    bool m_reported = false; // a conflict is logged once per constraint
};

} // namespace ui
