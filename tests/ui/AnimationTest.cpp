/*
 * Tests the animation model. Inside an animation block, properties take their final values at
 * once, and the window's animation log records one entry per changed property, with its old and
 * new values, duration, delay, start time and options. Completions run once the run loop's clock
 * is advanced past the delay plus the duration. SetUp adds the box before showing the window and
 * then clears the log, so each test starts with no records. Settling the fixture moves the clock
 * to the end of every chained animation.
 */
#include "support/DeviceFixture.h"
#include "ui/Animator.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

class AnimationTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::View> box = ui::View::create({10, 10, 50, 50});
    std::shared_ptr<ui::Window> window;

    // The box must be in the screen's view before the window is shown; clearing the log afterwards
    // drops whatever showing the window recorded.
    void SetUp() override {
        screen->view()->addSubview(box);
        window = fixture.showWindow(screen);
        window->animationLog().clear();
    }
    // The clock that each test advances by hand.
    foundation::RunLoop& loop() { return fixture.device().runLoop(); }
};

TEST_F(AnimationTest, FinalValuesAtOnceTheChangeInTheLogTheCompletionAtTheEnd) {
    std::vector<bool> finished;
    double start = loop().now();
    // A duration of 0.4 after a delay of 0.1, so the completion is due 0.5 after start.
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        0.4, 0.1, ui::AnimationOptions::TransitionCrossDissolve,
        [&] {
            box->setAlpha(0);
            box->setTransform(graphics::AffineTransform::translation(0, -10));
            // Alpha changes twice in one block but gives a single record, from the old value 1.0
            // to the last value 0.5, so the log holds two records: alpha and transform.
            box->setAlpha(0.5);
        },
        [&](bool done) { finished.push_back(done); });

    EXPECT_EQ(box->alpha(), 0.5);
    const auto& records = window->animationLog().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].property, "alpha");
    EXPECT_EQ(std::get<double>(records[0].from), 1.0);
    EXPECT_EQ(std::get<double>(records[0].to), 0.5);
    EXPECT_EQ(records[0].view.lock(), box);
    EXPECT_EQ(records[0].duration, 0.4);
    EXPECT_EQ(records[0].delay, 0.1);
    EXPECT_EQ(records[0].startTime, start);
    EXPECT_EQ(ui::transitionOf(records[0].options), ui::AnimationOptions::TransitionCrossDissolve);
    EXPECT_EQ(records[1].property, "transform");
    EXPECT_EQ(std::get<graphics::AffineTransform>(records[1].to),
              graphics::AffineTransform::translation(0, -10));

    // At 0.49 the animation has not finished; 0.01 more reaches exactly 0.5, and the completion
    // runs once with true.
    loop().advance(0.49);
    EXPECT_TRUE(finished.empty());
    loop().advance(0.01);
    EXPECT_EQ(finished, std::vector<bool>{true});
    // Nothing is left pending once the last completion has run.
    EXPECT_FALSE(ui::Animator::pendingEndTime());
}

TEST_F(AnimationTest, ChangesOutsideAnAnimationOrWithoutAWindowAreNotRecorded) {
    // A change made outside any animation block leaves no record.
    box->setAlpha(0.3);
    auto loose = ui::View::create();
    bool completed = false;
    // The loose view is in no window, so it takes the value at once and nothing is recorded, yet
    // its completion still runs when the fixture settles.
    ui::View::animateWithDurationAnimationsCompletion(
        0.3, [&] { loose->setAlpha(0); }, [&](bool) { completed = true; });
    ui::View::animateWithDurationAnimations(
        0.3, [&] { ui::View::performWithoutAnimation([&] { box->setAlpha(1); }); });
    EXPECT_TRUE(window->animationLog().records().empty());
    EXPECT_EQ(loose->alpha(), 0);
    fixture.settle();
    EXPECT_TRUE(completed);
}

TEST_F(AnimationTest, TheDeviceSettlesByMovingTheClockToTheEndOfChainedAnimations) {
    int completions = 0;
    // The completion starts a second animation, so settling must carry the clock through both: 0.3
    // then 0.2.
    ui::View::animateWithDurationAnimationsCompletion(
        0.3, [&] { box->setAlpha(0); },
        [&](bool) {
            ++completions;
            ui::View::animateWithDurationAnimationsCompletion(
                0.2, [&] { box->setAlpha(1); }, [&](bool) { ++completions; });
        });
    double start = loop().now();
    fixture.settle();
    EXPECT_EQ(completions, 2);
    // DOUBLE_EQ, because the clock's time is a sum of floating values.
    EXPECT_DOUBLE_EQ(loop().now() - start, 0.5);
}

} // namespace
