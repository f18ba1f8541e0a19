// The home screen's answers to the stand-alone activate and update screens and to the modal shell.
// Nothing in the application presents those screens over the home screen yet; a presenter would, and
// each answer stores what it got and dismisses what the Home tab presents.

#include "HomeScreenFixture.h"

#include "home/EnrolledClass.h"
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesTableViewCellUnselected.h"
#include "home/SelectClassesViewController.h"

#include "backend/User.h"
#include "model/UserKeys.h"
#include "shell/tvModalNavigationController.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

class SelectClassesCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.launchWithClasses({"ART 101", "BIO 180"});
        home.enterPlace("Halvorsen Library");
        home.activate(0, "sketching");
    }

    // Presents a screen from the Home tab, runs the callback, and checks that the screen went. Shown
    // over the home screen, the screen's going sends the home screen no appearance, so what the
    // callback alone changed can be seen; shown full screen, the home screen appears again after it.
    void answerWhilePresenting(const std::function<void(SelectClassesViewController&)>& callback,
                               ui::ModalPresentationStyle style = ui::ModalPresentationStyle::FullScreen) {
        auto shell = home.home()->navigationController();
        auto presented = ui::ViewController::create();
        presented->setModalPresentationStyle(style);
        shell->presentViewControllerAnimatedCompletion(presented, true, nullptr);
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

TEST_F(SelectClassesCallbacksTest, ActivationStoresThePlaceAndStatusOnly) {
    answerWhilePresenting(
        [](SelectClassesViewController& screen) {
            screen.setLocationStatusViewControllerDidActivateClassWithLocationAndStatus(nullptr, "BIO 180",
                                                                                        "Lab 3", "cells");
        },
        ui::ModalPresentationStyle::OverCurrentContext);
    auto screen = home.home();
    EXPECT_EQ(screen->location(), "Lab 3");
    EXPECT_TRUE(record("BIO 180")->active());
    EXPECT_EQ(record("BIO 180")->status(), "cells");
    // Neither the count, the lists, the current user nor the table change.
    EXPECT_EQ(screen->activeClasses(), 1u);
    EXPECT_EQ(screen->activeClassesArr(), std::vector<std::string>{"ART 101"});
    EXPECT_EQ(screen->statuses(), std::vector<std::string>{"sketching"});
    EXPECT_FALSE(home.currentUser()->isDirty());
    EXPECT_EQ(home.stored().at(UserKeys::activeClasses), nlohmann::json::array({"ART 101"}));
    EXPECT_NE(home.cellAt<SelectClassesTableViewCellUnselected>(1), nullptr);
}

// Dismissed from full screen, the home screen appears again, and that appearance publishes the class
// the callback made active.
TEST_F(SelectClassesCallbacksTest, AnActivationIsPublishedAtTheNextAppearance) {
    answerWhilePresenting([](SelectClassesViewController& screen) {
        screen.setLocationStatusViewControllerDidActivateClassWithLocationAndStatus(nullptr, "BIO 180",
                                                                                    "Lab 3", "cells");
    });
    auto screen = home.home();
    EXPECT_EQ(screen->activeClasses(), 2u);
    EXPECT_EQ(screen->locationField()->text(), "Lab 3");
    std::map<std::string, std::string> published;
    auto stored = home.stored();
    ASSERT_EQ(stored.at(UserKeys::activeClasses).size(), stored.at(UserKeys::statuses).size());
    for (std::size_t i = 0; i < stored.at(UserKeys::activeClasses).size(); ++i)
        published[stored.at(UserKeys::activeClasses)[i]] = stored.at(UserKeys::statuses)[i];
    EXPECT_EQ(published,
              (std::map<std::string, std::string>{{"ART 101", "sketching"}, {"BIO 180", "cells"}}));
    EXPECT_NE(home.cellAt<SelectClassesSelectedWithTextFieldTableViewCell>(1), nullptr);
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
