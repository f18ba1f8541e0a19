/*
 * Checks how constraint layout places views: edges, margins, sizes, sibling and centre relations,
 * multipliers and constraints whose first item is the superview. Each test builds a small
 * hierarchy with `setTranslatesAutoresizingMaskIntoConstraints(false)`, so only the added
 * constraints decide frames, then calls `layoutIfNeeded` and compares frames with hand-worked
 * values. Further tests cover a constraint that conflicts with others and is logged and dropped,
 * constant changes recorded by an animation, and a window that lays out on the next turn of the
 * run loop after a constant changes.
 */
#include "foundation/Log.h"
#include "support/DeviceFixture.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TextView.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;

// Builds an `Equal` constraint, where first.attribute = multiplier × second.attribute + constant.
// Multiplier comes before constant in `create`, so this helper's order differs from it.
std::shared_ptr<LayoutConstraint> constraint(const std::shared_ptr<ui::View>& first,
                                             LayoutAttribute firstAttribute,
                                             const std::shared_ptr<ui::View>& second,
                                             LayoutAttribute secondAttribute, double constant,
                                             double multiplier = 1) {
    return LayoutConstraint::create(first, firstAttribute, LayoutRelation::Equal, second, secondAttribute,
                                    multiplier, constant);
}

TEST(LayoutTest, EdgesMarginsAndSizesPlaceAView) {
    // The placeholder of a bordered text view: 8 inside left and right, 5 below the top margin, 20 high.
    auto field = ui::TextView::create({0, 0, 300, 80});
    auto label = ui::Label::create({10, 5, 280, 20});
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    field->addSubview(label);
    field->addConstraint(constraint(label, LayoutAttribute::Left, field, LayoutAttribute::Left, 8));
    // A right edge of -8 leaves 8 inside on the right. The width becomes 300 − 8 − 8 = 284, and
    // the frame given to `create` is overridden.
    field->addConstraint(constraint(label, LayoutAttribute::Right, field, LayoutAttribute::Right, -8));
    field->addConstraint(constraint(label, LayoutAttribute::TopMargin, field, LayoutAttribute::TopMargin, 5));
    // A constant size has no second item, so it uses `nullptr` and `NotAnAttribute`.
    label->addConstraint(
        constraint(label, LayoutAttribute::Height, nullptr, LayoutAttribute::NotAnAttribute, 20));
    field->layoutIfNeeded();
    EXPECT_EQ(label->frame(), graphics::Rect(8, 5, 284, 20));
}

TEST(LayoutTest, AConstraintWhoseFirstItemIsTheSuperviewMovesTheSubview) {
    // The message bar sits 49 points above the bottom edge of the screen's view.
    auto view = ui::View::create({0, 0, 375, 667});
    auto bar = ui::View::create({0, 0, 375, 43});
    bar->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->addSubview(bar);
    // The superview is the first item: view.bottom = bar.bottom + 49, so bar.bottom = 667 − 49 =
    // 618. With its own height of 43, the bar starts at y 575.
    auto bottom = constraint(view, LayoutAttribute::Bottom, bar, LayoutAttribute::Bottom, 49);
    view->addConstraint(bottom);
    view->addConstraint(constraint(bar, LayoutAttribute::Leading, view, LayoutAttribute::Leading, 0));
    view->addConstraint(constraint(bar, LayoutAttribute::Trailing, view, LayoutAttribute::Trailing, 0));
    view->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), graphics::Rect(0, 575, 375, 43));
    // At 216 the bar's bottom moves up to 667 − 216 = 451.
    bottom->setConstant(216);
    view->layoutIfNeeded();
    EXPECT_EQ(bar->frame().maxY(), 667 - 216);
}

TEST(LayoutTest, AViewPlacedByOneEdgeTakesItsHeightFromASubviewPinnedToBothEdges) {
    // A message bar on the bottom edge holds its input, 6.5 points inside it above and below; a button
    // pinned to the bar's bottom only has no say in the bar's height.
    foundation::LogCapture log;
    auto view = ui::View::create({0, 0, 375, 667});
    auto bar = ui::View::create({0, 0, 375, 43});
    auto input = ui::View::create({8, 6.5, 301, 30});
    auto button = ui::View::create({317, 6.5, 50, 30});
    for (const auto& item : {bar, input, button})
        item->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->addSubview(bar);
    bar->addSubview(input);
    bar->addSubview(button);
    view->addConstraint(constraint(view, LayoutAttribute::Bottom, bar, LayoutAttribute::Bottom, 49));
    view->addConstraint(constraint(bar, LayoutAttribute::Left, view, LayoutAttribute::Left, 0));
    view->addConstraint(constraint(bar, LayoutAttribute::Right, view, LayoutAttribute::Right, 0));
    bar->addConstraint(constraint(input, LayoutAttribute::Top, bar, LayoutAttribute::Top, 6.5));
    // The bar's bottom sits 6.5 below the input, so the bar's height is input height + 13. The bar
    // has no height of its own.
    bar->addConstraint(constraint(bar, LayoutAttribute::Bottom, input, LayoutAttribute::Bottom, 6.5));
    auto height = constraint(input, LayoutAttribute::Height, nullptr, LayoutAttribute::NotAnAttribute, 30);
    bar->addConstraint(height);
    // The button is pinned to the bar's bottom only, so it follows the bar without setting the
    // bar's height.
    bar->addConstraint(constraint(button, LayoutAttribute::Bottom, bar, LayoutAttribute::Bottom, -6.5));
    bar->addConstraint(
        constraint(button, LayoutAttribute::Height, nullptr, LayoutAttribute::NotAnAttribute, 30));

    for (double inputHeight : {30.0, 90.0, 46.5}) {
        SCOPED_TRACE(inputHeight);
        height->setConstant(inputHeight);
        view->layoutIfNeeded();
        // Worked case: at input height 90 the bar is 103 high, and its top is at 618 − 103 = 515.
        // At 30 it matches the 43-high bar of the previous test.
        EXPECT_EQ(bar->frame(), graphics::Rect(0, 618 - inputHeight - 13, 375, inputHeight + 13));
        EXPECT_EQ(input->frame(), graphics::Rect(8, 6.5, 301, inputHeight));
        // In the bar's coordinates the button's bottom is bar height − 6.5 = input height + 6.5.
        EXPECT_EQ(button->frame().maxY(), inputHeight + 6.5);
    }
    // Growing the bar through its input must not be taken for a conflict.
    EXPECT_FALSE(log.contains("Unable to satisfy"));

    // A height of its own still decides.
    view->addConstraint(
        constraint(bar, LayoutAttribute::Height, nullptr, LayoutAttribute::NotAnAttribute, 43));
    // The bar's own height of 43 wins over the 46.5 + 13 that its input would call for.
    view->layoutIfNeeded();
    EXPECT_EQ(bar->frame().height(), 43);
}

TEST(LayoutTest, SiblingsAndCentresResolve) {
    auto view = ui::View::create({0, 0, 300, 300});
    auto a = ui::View::create({0, 0, 100, 40});
    auto b = ui::View::create({0, 0, 60, 30});
    for (const auto& item : {a, b}) {
        item->setTranslatesAutoresizingMaskIntoConstraints(false);
        view->addSubview(item);
    }
    // b is below a, with the same centre.
    view->addConstraint(constraint(b, LayoutAttribute::Top, a, LayoutAttribute::Bottom, 10));
    view->addConstraint(constraint(b, LayoutAttribute::CenterX, a, LayoutAttribute::CenterX, 0));
    view->addConstraint(constraint(a, LayoutAttribute::CenterX, view, LayoutAttribute::CenterX, 0));
    view->addConstraint(constraint(a, LayoutAttribute::Top, view, LayoutAttribute::Top, 20));
    // Multiplier 0.5 of the 300-wide view gives `a` a width of 150. Centred, `a` starts at x 75,
    // and its height of 40 comes from its frame.
    view->addConstraint(constraint(a, LayoutAttribute::Width, view, LayoutAttribute::Width, 0, 0.5));
    view->layoutIfNeeded();
    EXPECT_EQ(a->frame(), graphics::Rect(75, 20, 150, 40));
    // `b` starts at a's bottom (60) + 10 = 70. It shares a's centre x of 150, so its width of 60
    // puts it at x 120.
    EXPECT_EQ(b->frame(), graphics::Rect(120, 70, 60, 30));
}

TEST(LayoutTest, AConstraintThatCannotBeSatisfiedIsLoggedAndIgnored) {
    foundation::LogCapture log;
    auto view = ui::View::create({0, 0, 300, 300});
    auto item = ui::View::create({0, 0, 10, 10});
    item->setTranslatesAutoresizingMaskIntoConstraints(false);
    item->setAccessibilityIdentifier("item");
    view->addSubview(item);
    view->addConstraint(constraint(item, LayoutAttribute::Left, view, LayoutAttribute::Left, 10));
    view->addConstraint(
        constraint(item, LayoutAttribute::Width, nullptr, LayoutAttribute::NotAnAttribute, 50));
    // Left 10 and width 50 already put the right edge at 60, so right = 300 conflicts. The layout
    // keeps left and width, and the log names the item by its accessibility identifier.
    view->addConstraint(constraint(item, LayoutAttribute::Right, view, LayoutAttribute::Right, 0));
    view->layoutIfNeeded();
    EXPECT_EQ(item->frame().minX(), 10);
    EXPECT_EQ(item->frame().width(), 50);
    // Either the full description or just its start is accepted, so the test does not depend on
    // the exact formatting of the constraint.
    EXPECT_TRUE(log.contains("Unable to satisfy constraint item.right = 1 × (superview).right + 0") ||
                log.contains("Unable to satisfy constraint item.right"));
}

TEST(LayoutTest, AConstantChangedInsideAnAnimationIsRecordedAsAFrameChange) {
    DeviceFixture fixture;
    auto screen = ui::ViewController::create();
    auto field = ui::View::create({0, 0, 200, 30});
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    screen->view()->addSubview(field);
    auto top = constraint(field, LayoutAttribute::Top, screen->view(), LayoutAttribute::Top, 200);
    screen->view()->addConstraint(top);
    auto window = fixture.showWindow(screen);
    EXPECT_EQ(field->frame().minY(), 200);
    // Clearing the log drops the frame changes from first showing, so `last` finds only the
    // animated one.
    window->animationLog().clear();

    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        0.4, 0, ui::AnimationOptions::TransitionCrossDissolve,
        [&] {
            // The new constant and the layout both happen inside the animation block, so the move
            // from 200 to 308 is recorded with the block's duration of 0.4.
            top->setConstant(top->constant() + 108);
            screen->view()->layoutIfNeeded();
        },
        {});
    EXPECT_EQ(field->frame().minY(), 308);
    auto record = window->animationLog().last(*field, "frame");
    ASSERT_TRUE(record);
    EXPECT_EQ(std::get<graphics::Rect>(record->from).minY(), 200);
    EXPECT_EQ(std::get<graphics::Rect>(record->to).minY(), 308);
    EXPECT_EQ(record->duration, 0.4);
}

TEST(LayoutTest, TheWindowLaysOutAfterAConstantChangesOnTheNextTurn) {
    DeviceFixture fixture;
    auto screen = ui::ViewController::create();
    auto field = ui::View::create({0, 0, 200, 30});
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    screen->view()->addSubview(field);
    auto top = constraint(field, LayoutAttribute::Top, screen->view(), LayoutAttribute::Top, 10);
    screen->view()->addConstraint(top);
    fixture.showWindow(screen);
    top->setConstant(40);
    // Changing a constant does not lay out at once. The frame stays at 10 until the run loop runs.
    EXPECT_EQ(field->frame().minY(), 10);
    fixture.device().runLoop().runUntilIdle();
    EXPECT_EQ(field->frame().minY(), 40);
}

} // namespace
