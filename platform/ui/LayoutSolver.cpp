/*
 * Places the direct subviews of one container from the active constraints in reach of it.
 * constraintsFor gathers those constraints from the ancestors, the container and its subviews.
 * solveLevel gives each constraint to the subview it moves and turns it into an equation on one
 * axis. fits keeps consistent equations, and each rejected constraint is logged once.
 * fitToSubviews lends a length from the subviews to an axis with a single position. resolveAxis
 * then turns each axis into an origin and length for setFrameFromLayout, while views with fixed
 * frames are left where they are.
 */
#include "ui/LayoutSolver.h"

#include "foundation/Log.h"
#include "ui/LayoutConstraint.h"
#include "ui/View.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace ui {

namespace {

enum class Axis { Horizontal, Vertical };

// An attribute's shape on its axis: its value is origin + fraction × length plus a margin
// correction, or the length itself when isSize.
struct AttributeForm {
    Axis axis;
    bool isSize;
    double fraction; // 0 leading edge, 0.5 centre, 1 trailing edge
    int margin; // 0 none, -1 inset by the leading margin, +1 by the trailing margin, 2 centre within margins
};

// Left and Leading, and Right and Trailing, map to identical forms. NotAnAttribute gives nothing,
// and callers skip constraints that use it.
std::optional<AttributeForm> formOf(LayoutAttribute attribute) {
    using A = LayoutAttribute;
    switch (attribute) {
    case A::Left:
    case A::Leading:
        return AttributeForm{Axis::Horizontal, false, 0, 0};
    case A::Right:
    case A::Trailing:
        return AttributeForm{Axis::Horizontal, false, 1, 0};
    case A::CenterX:
        return AttributeForm{Axis::Horizontal, false, 0.5, 0};
    case A::Width:
        return AttributeForm{Axis::Horizontal, true, 0, 0};
    case A::LeftMargin:
    case A::LeadingMargin:
        return AttributeForm{Axis::Horizontal, false, 0, -1};
    case A::RightMargin:
    case A::TrailingMargin:
        return AttributeForm{Axis::Horizontal, false, 1, 1};
    case A::CenterXWithinMargins:
        return AttributeForm{Axis::Horizontal, false, 0.5, 2};
    case A::Top:
        return AttributeForm{Axis::Vertical, false, 0, 0};
    case A::Bottom:
        return AttributeForm{Axis::Vertical, false, 1, 0};
    case A::CenterY:
        return AttributeForm{Axis::Vertical, false, 0.5, 0};
    case A::Height:
        return AttributeForm{Axis::Vertical, true, 0, 0};
    case A::TopMargin:
        return AttributeForm{Axis::Vertical, false, 0, -1};
    case A::BottomMargin:
        return AttributeForm{Axis::Vertical, false, 1, 1};
    case A::CenterYWithinMargins:
        return AttributeForm{Axis::Vertical, false, 0.5, 2};
    case A::NotAnAttribute:
        break;
    }
    return std::nullopt;
}

// The margin correction of an attribute: attribute value = edge value + correction.
double marginCorrection(const AttributeForm& form, const graphics::EdgeInsets& margins) {
    // On the vertical axis the top and bottom margins take the leading and trailing roles.
    double leading = form.axis == Axis::Horizontal ? margins.left : margins.top;
    double trailing = form.axis == Axis::Horizontal ? margins.right : margins.bottom;
    switch (form.margin) {
    case -1:
        return leading;
    case 1:
        return -trailing;
    case 2:
        // Example: margins left 8 and right 16 give +8 for leadingMargin, −16 for trailingMargin
        // and (8 − 16) / 2 = −4 for centerXWithinMargins.
        return (leading - trailing) / 2;
    default:
        return 0;
    }
}

// An item's rectangle in the container's coordinates.
graphics::Rect rectIn(const View& item, const View& container) {
    // The container is seen from inside: origin zero, with its bounds' size.
    if (&item == &container)
        return {0, 0, container.bounds().width(), container.bounds().height()};
    if (item.superview().get() == &container)
        return item.frame();
    auto bounds = item.bounds();
    // Deeper descendants and other views are converted through the view tree.
    return item.convertRectToView({bounds.origin, bounds.size}, &container);
}

double attributeValue(const View& item, const View& container, LayoutAttribute attribute) {
    auto form = formOf(attribute);
    if (!form)
        return 0;
    auto rect = rectIn(item, container);
    double origin = form->axis == Axis::Horizontal ? rect.minX() : rect.minY();
    double length = form->axis == Axis::Horizontal ? rect.width() : rect.height();
    if (form->isSize)
        return length;
    // Example: a rect with x 10 and width 100 gives centerX 10 + 0.5 × 100 = 60, and
    // trailingMargin with a right margin of 8 gives 10 + 100 − 8 = 102. Sizes ignore margins, and
    // the margins used are the item's own.
    return origin + form->fraction * length + marginCorrection(*form, item.layoutMargins());
}

bool isAncestor(const View& ancestor, const View& view) {
    // Strict: a view is never its own ancestor here.
    return &ancestor != &view && view.isDescendantOfView(&ancestor);
}

struct Equation {
    std::shared_ptr<LayoutConstraint> constraint;
    AttributeForm form;
    double value; // the attribute's required value (margins already taken off)
};

struct AxisState {
    // Once a size is accepted it decides the length in resolveAxis, whatever the positions say.
    std::optional<double> size;
    std::vector<std::pair<double, double>> positions; // (fraction, edge value)
};

// Tries to add an equation; false when the axis is already fixed and the equation disagrees.
bool fits(AxisState& state, const Equation& equation, double currentLength) {
    // The axis counts as fixed when a size plus one position, or two positions at different
    // fractions, determine both origin and length.
    auto solved = [&](double& origin, double& length) {
        if (state.size) {
            if (state.positions.empty())
                return false;
            length = *state.size;
            origin = state.positions[0].second - state.positions[0].first * length;
            return true;
        }
        for (std::size_t i = 0; i < state.positions.size(); ++i) {
            for (std::size_t j = i + 1; j < state.positions.size(); ++j) {
                auto [fi, vi] = state.positions[i];
                auto [fj, vj] = state.positions[j];
                if (fi != fj) {
                    // Example: leading (0) at 20 and trailing (1) at 220 give length (220 − 20) /
                    // (1 − 0) = 200 and origin 20; a later centre equation must then land within
                    // 0.5 of 120.
                    length = (vj - vi) / (fj - fi);
                    origin = vi - fi * length;
                    return true;
                }
            }
        }
        (void)currentLength;
        return false;
    };
    double origin = 0, length = 0;
    bool fixed = solved(origin, length);
    if (equation.form.isSize) {
        // Sizes agree within half a point; a second, differing size is rejected.
        if (state.size)
            return std::fabs(*state.size - equation.value) < 0.5;
        // A size that contradicts the length already fixed by two positions is rejected.
        if (fixed && std::fabs(length - equation.value) >= 0.5)
            return false;
        state.size = equation.value;
        return true;
    }
    if (fixed) {
        double expected = origin + equation.form.fraction * length;
        // Example: with origin 20 and length 200 fixed, a trailing edge of 221 is rejected.
        if (std::fabs(expected - equation.value) >= 0.5)
            return false;
    }
    // Even on an unfixed axis, two values for the same fraction conflict, e.g. two top equations
    // of 10 and 20.
    for (const auto& [fraction, value] : state.positions) {
        if (fraction == equation.form.fraction && std::fabs(value - equation.value) >= 0.5)
            return false;
    }
    // Agreeing equations are appended too. A rejected one leaves the state unchanged, so among
    // conflicting equations the earlier one wins.
    state.positions.emplace_back(equation.form.fraction, equation.value);
    return true;
}

// True once the positions alone fix both origin and length.
bool hasTwoPositions(const AxisState& state) {
    for (std::size_t i = 0; i < state.positions.size(); ++i) {
        for (std::size_t j = i + 1; j < state.positions.size(); ++j) {
            if (state.positions[i].first != state.positions[j].first)
                return true;
        }
    }
    return false;
}

// Which edge of its axis a plain edge attribute names: 0 the leading edge, 1 the trailing one.
std::optional<double> edgeOf(LayoutAttribute attribute, Axis axis) {
    auto form = formOf(attribute);
    // Margin, centre and size attributes and the other axis give nothing, so only edges pinned
    // directly count.
    if (!form || form->axis != axis || form->isSize || form->margin != 0 || form->fraction == 0.5)
        return std::nullopt;
    return form->fraction;
}

// What one subview asks of its container's length along the axis: the gaps its constraints leave at
// both edges plus its fixed size. Nothing when it is not pinned to both edges with a fixed size.
std::optional<double> lengthAround(const View& container, const View& subview, Axis axis) {
    std::optional<double> leadingGap, trailingGap, size;
    // Only active constraints with multiplier 1 count, and a later match for the same edge or size
    // overwrites an earlier one.
    auto consider = [&](const LayoutConstraint& constraint) {
        if (!constraint.isActive() || constraint.multiplier() != 1)
            return;
        auto first = constraint.firstItem();
        auto second = constraint.secondItem();
        // A size constraint on the subview itself; a size on the other axis is ignored.
        if (first.get() == &subview && !second) {
            auto form = formOf(constraint.firstAttribute());
            if (form && form->axis == axis && form->isSize)
                size = constraint.constant();
            return;
        }
        auto firstEdge = edgeOf(constraint.firstAttribute(), axis);
        // Both sides must name the same edge, e.g. leading to leading; leading to trailing is not
        // counted.
        if (!firstEdge || firstEdge != edgeOf(constraint.secondAttribute(), axis))
            return;
        // subview.edge = container.edge + constant, or the same written the other way round.
        double offset = 0;
        if (first.get() == &subview && second.get() == &container)
            offset = constraint.constant();
        else if (first.get() == &container && second.get() == &subview)
            offset = -constraint.constant();
        else
            return;
        // Example: subview.leading = container.leading + 8 gives leadingGap 8; container.trailing
        // = subview.trailing + 8 gives offset −8, so trailingGap is 8. With width 100 the result
        // is 8 + 100 + 8 = 116.
        if (*firstEdge == 0)
            leadingGap = offset;
        else
            trailingGap = -offset;
    };
    // Constraints held by the container and by the subview are both scanned.
    for (const auto& constraint : container.constraints())
        consider(*constraint);
    for (const auto& constraint : subview.constraints())
        consider(*constraint);
    if (!leadingGap || !trailingGap || !size)
        return std::nullopt;
    return *leadingGap + *size + *trailingGap;
}

// The length that holds every subview pinned to both edges of the axis with a fixed size.
std::optional<double> fittingLength(const View& container, Axis axis) {
    std::optional<double> longest;
    for (const auto& subview : container.subviews()) {
        // Subviews with fixed frames keep their frames, so they add no length.
        if (subview->translatesAutoresizingMaskIntoConstraints())
            continue;
        // value_or seeds the maximum with the first length found.
        if (auto length = lengthAround(container, *subview, axis))
            longest = std::max(longest.value_or(*length), *length);
    }
    return longest;
}

// An axis placed by one position and sized by nothing takes its length from the subviews (a bar that
// grows with its input); without such subviews the item keeps its size.
void fitToSubviews(AxisState& state, const View& item, Axis axis) {
    // Only an axis with no size and all positions at one fraction is fitted; if no subview is
    // pinned as lengthAround needs, it stays as it is.
    if (state.size || state.positions.empty() || hasTwoPositions(state))
        return;
    // Example: a bar pinned only by its bottom, holding a field 8 from its top and bottom with
    // height 30, gets height 8 + 30 + 8 = 46.
    if (auto length = fittingLength(item, axis))
        state.size = *length;
}

void resolveAxis(const AxisState& state, double& origin, double& length, double intrinsicLength) {
    // A size wins; the positions then set only the origin.
    if (state.size)
        length = *state.size;
    if (!state.size) {
        bool twoPositions = false;
        for (std::size_t i = 0; i < state.positions.size() && !twoPositions; ++i) {
            for (std::size_t j = i + 1; j < state.positions.size(); ++j) {
                auto [fi, vi] = state.positions[i];
                auto [fj, vj] = state.positions[j];
                if (fi != fj) {
                    length = (vj - vi) / (fj - fi);
                    twoPositions = true;
                    break;
                }
            }
        }
        // Without two distinct fractions the current length is kept, unless it is zero or less;
        // only then is a non-negative intrinsic length taken.
        if (!twoPositions && length <= 0 && intrinsicLength >= 0)
            length = intrinsicLength;
    }
    // With no positions the current frame's origin is kept.
    if (!state.positions.empty())
        origin = state.positions[0].second - state.positions[0].first * length;
}

} // namespace

std::vector<std::shared_ptr<LayoutConstraint>> LayoutSolver::constraintsFor(View& container) {
    std::vector<std::shared_ptr<LayoutConstraint>> result;
    // A constraint listed by more than one holder is taken once.
    std::set<const LayoutConstraint*> seen;
    auto take = [&](const View& holder) {
        for (const auto& constraint : holder.constraints()) {
            if (constraint->isActive() && seen.insert(constraint.get()).second)
                result.push_back(constraint);
        }
    };
    std::vector<std::shared_ptr<View>> ancestors;
    for (auto ancestor = container.superview(); ancestor; ancestor = ancestor->superview())
        ancestors.push_back(ancestor);
    // Root-most ancestor first, then the container, then its subviews. This order decides which
    // constraint wins in fits when two disagree.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        take(**it);
    take(container);
    for (const auto& subview : container.subviews())
        take(*subview);
    return result;
}

void LayoutSolver::solveLevel(View& container) {
    auto constraints = constraintsFor(container);
    if (constraints.empty())
        return;

    // Which subview each constraint moves, and the equation it gives.
    struct Item {
        std::shared_ptr<View> view;
        std::vector<std::pair<std::shared_ptr<LayoutConstraint>, bool>> constraints; // (constraint, inverted)
    };
    std::map<const View*, Item> items;
    std::vector<const View*> order;
    bool siblings = false;
    for (const auto& constraint : constraints) {
        auto first = constraint->firstItem();
        auto second = constraint->secondItem();
        // A constraint whose first item is gone is skipped.
        if (!first)
            continue;
        std::shared_ptr<View> moved = first;
        bool inverted = false;
        if (second) {
            // The second item is moved instead in two cases. One is when the first item is its
            // ancestor, as in container.trailing = 1 × button.trailing + 16. The other is when the
            // first item has a fixed frame while the second is placed by constraints and is not
            // its ancestor.
            if (isAncestor(*first, *second) ||
                (first->translatesAutoresizingMaskIntoConstraints() &&
                 !second->translatesAutoresizingMaskIntoConstraints() && !isAncestor(*second, *first))) {
                moved = second;
                inverted = true;
            }
        }
        // Constraints that move views at other levels are left to those levels' solves.
        if (moved->superview().get() != &container)
            continue;
        // Set when a constraint reads a view that is neither the container nor one of its
        // ancestors, so its frame may change within this same level.
        if (second && second.get() != &container && !isAncestor(*second, container) && second != moved &&
            first != moved)
            siblings = true;
        if (second && !inverted && second.get() != &container && !isAncestor(*second, *first))
            siblings = true;
        // Views are keyed by pointer. order keeps them in first-seen order, which is the order in
        // which they are placed in each pass.
        auto& item = items[moved.get()];
        if (!item.view) {
            item.view = moved;
            order.push_back(moved.get());
        }
        item.constraints.emplace_back(constraint, inverted);
    }

    // With sibling references, a second pass lets each view read the frames its siblings got in
    // the first. Conflicts are logged only in the last pass, so a first-pass mismatch goes
    // unreported.
    int passes = siblings ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        bool lastPass = pass == passes - 1;
        for (const View* key : order) {
            auto& item = items[key];
            auto& view = *item.view;
            // Fixed-frame views keep their frame, and each of their constraints is logged once.
            if (view.translatesAutoresizingMaskIntoConstraints()) {
                for (auto& [constraint, inverted] : item.constraints) {
                    if (lastPass && !constraint->m_reported) {
                        constraint->m_reported = true;
                        foundation::Log::format("Unable to satisfy constraint %@: the view has a fixed frame "
                                                "(translatesAutoresizingMaskIntoConstraints)",
                                                constraint->description());
                    }
                }
                continue;
            }
            // Axis state starts fresh for every view in every pass.
            AxisState horizontal, vertical;
            for (auto& [constraint, inverted] : item.constraints) {
                auto first = constraint->firstItem();
                auto second = constraint->secondItem();
                LayoutAttribute movedAttribute =
                    inverted ? constraint->secondAttribute() : constraint->firstAttribute();
                auto form = formOf(movedAttribute);
                if (!form)
                    continue;
                double value = 0;
                // A size-only constraint asks for its constant directly.
                if (!second || constraint->secondAttribute() == LayoutAttribute::NotAnAttribute) {
                    value = constraint->constant();
                } else if (!inverted) {
                    // Example: label.top = 1 × field.bottom + 8, with field.bottom at 50, asks for
                    // top 58.
                    value = constraint->multiplier() *
                                attributeValue(*second, container, constraint->secondAttribute()) +
                            constraint->constant();
                } else {
                    // Solves for the second item. Example: container.trailing at 320 = 1 ×
                    // button.trailing + 16 asks button.trailing for (320 − 16) / 1 = 304.
                    double firstValue = attributeValue(*first, container, constraint->firstAttribute());
                    // A zero multiplier leaves nothing to solve for, so the constraint is skipped.
                    if (constraint->multiplier() == 0)
                        continue;
                    value = (firstValue - constraint->constant()) / constraint->multiplier();
                }
                if (!form->isSize)
                    value -= marginCorrection(*form, view.layoutMargins());
                Equation equation{constraint, *form, value};
                auto& state = form->axis == Axis::Horizontal ? horizontal : vertical;
                // A rejected equation is dropped in every pass, but logged only in the last.
                if (!fits(state, equation, 0) && lastPass && !constraint->m_reported) {
                    constraint->m_reported = true;
                    foundation::Log::format("Unable to satisfy constraint %@; it is ignored",
                                            constraint->description());
                }
            }
            fitToSubviews(horizontal, view, Axis::Horizontal);
            fitToSubviews(vertical, view, Axis::Vertical);
            // Anything the constraints leave open keeps the current frame's value.
            auto frame = view.frame();
            auto intrinsic = view.intrinsicContentSize();
            double x = frame.minX(), width = frame.width(), y = frame.minY(), height = frame.height();
            resolveAxis(horizontal, x, width, intrinsic.width);
            resolveAxis(vertical, y, height, intrinsic.height);
            // Negative lengths, such as a trailing edge set before the leading one, are clamped to
            // zero.
            view.setFrameFromLayout({x, y, std::max(0.0, width), std::max(0.0, height)});
        }
    }
}

} // namespace ui
