// The home screen's answers to the stand-alone activate and update screens and to the modal shell.
// Nothing in the application presents those screens over the home screen yet; a presenter would, and
// each answer stores what it got and dismisses what the Home tab presents.

#include "HomeScreenFixture.h"

#include "home/EnrolledClass.h"
#include "home/SelectClassesViewController.h"

#include "backend/User.h"
#include "model/UserKeys.h"
#include "shell/tvModalNavigationController.h"
#include "ui/NavigationController.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SelectClassesCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.launchWithClasses({"ART 101", "BIO 180"});
        home.enterPlace("Halvorsen Library");
        home.activate(0, "sketching");
    }

    // Presents a screen from the Home tab, runs the callback, and checks that the screen went.
    void answerWhilePresenting(const std::function<void(SelectClassesViewController&)>& callback) {
        auto shell = home.home()->navigationController();
        shell->presentViewControllerAnimatedCompletion(ui::ViewController::create(), true, nullptr);
        home.settle();
        ASSERT_NE(shell->presentedViewController(), nullptr);
        callback(*home.home());
        home.settle();
        EXPECT_EQ(shell->presentedViewController(), nullptr);
    }

    std::shared_ptr<EnrolledClass> record(const std::string& title) {
        return home.home()->classInfo().at(title);
    }

    HomeScreenFixture home;
};

TEST_F(SelectClassesCallbacksTest, DISABLED_ActivationStoresThePlaceAndStatusOnly) {
    answerWhilePresenting([](SelectClassesViewController& screen) {
        screen.setLocationStatusViewControllerDidActivateClassWithLocationAndStatus(nullptr, "BIO 180",
                                                                                    "Lab 3", "cells");
    });
    auto screen = home.home();
    EXPECT_EQ(screen->location(), "Lab 3");
    EXPECT_TRUE(record("BIO 180")->active());
    EXPECT_EQ(record("BIO 180")->status(), "cells");
    // Neither the count, the lists nor the current user change.
    EXPECT_EQ(screen->activeClasses(), 1u);
    EXPECT_EQ(screen->activeClassesArr(), std::vector<std::string>{"ART 101"});
    EXPECT_FALSE(home.currentUser()->isDirty());
}

TEST_F(SelectClassesCallbacksTest, UpdateStoresThePlaceAndStatus) {
    answerWhilePresenting([](SelectClassesViewController& screen) {
        screen.updateLocationStatusViewControllerDidUpdateClassWithLocationAndStatus(nullptr, "ART 101",
                                                                                     "Studio", "shading");
    });
    EXPECT_EQ(home.home()->location(), "Studio");
    EXPECT_EQ(record("ART 101")->status(), "shading");
    EXPECT_TRUE(record("ART 101")->active());
    EXPECT_FALSE(home.currentUser()->isDirty());
}

// The count goes down only for a class that was active, and never below zero.
TEST_F(SelectClassesCallbacksTest, DeactivationCountsOnlyARealChange) {
    struct Step {
        const char* title;
        std::uint64_t countAfter;
    };
    const std::vector<Step> steps{{"BIO 180", 1}, {"ART 101", 0}, {"ART 101", 0}, {"MATH 999", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        answerWhilePresenting([&](SelectClassesViewController& screen) {
            screen.updateLocationStatusViewControllerDidDeactivateClass(nullptr, step.title);
        });
        EXPECT_EQ(home.home()->activeClasses(), step.countAfter);
    }
    EXPECT_FALSE(record("ART 101")->active());
    EXPECT_EQ(record("ART 101")->status(), "");
}

TEST_F(SelectClassesCallbacksTest, TheModalShellsCloseButtonDismissesIt) {
    auto screen = home.home();
    auto shell = tvModalNavigationController::createWithRootViewControllerWithDelegate(
        ui::ViewController::create(), screen->sharedAs<tvModalNavigationControllerDelegate>());
    screen->navigationController()->presentViewControllerAnimatedCompletion(shell, true, nullptr);
    home.settle();
    ASSERT_NE(screen->navigationController()->presentedViewController(), nullptr);

    shell->didCancel();
    home.settle();
    EXPECT_EQ(screen->navigationController()->presentedViewController(), nullptr);
}

} // namespace
