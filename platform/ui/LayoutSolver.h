#pragma once

#include <memory>
#include <vector>

namespace ui {

class LayoutConstraint;
class View;

// Resolves the constraints that place the subviews of one view. Each constraint moves one item: the
// first item, or the second when the first is its ancestor (or has a fixed frame while the second
// does not). Per item and axis, the constraints are taken in order (held by the ancestors from the top,
// then by the view, then by the subviews, each in the order added): two positions, or one position and
// a size, fix the axis; a later constraint that disagrees is logged and ignored. An item with one
// position takes its size from its own subviews when some are pinned to both of its edges with a fixed
// size (the largest such length), and otherwise keeps its size. Constraints between siblings are settled
// in a second pass.
class LayoutSolver {
public:
    static void solveLevel(View& container);

private:
    struct Placement;
    static std::vector<std::shared_ptr<LayoutConstraint>> constraintsFor(View& container);
};

} // namespace ui
