// The Me tab's shell: the add-a-class screen it presents, a picked class stored in the device's list and
// the user record, and the close button that writes nothing.

#include "ProfileScreenFixture.h"

#include "profile/AddClassesViewController.h"
#include "profile/MeViewController.h"
#include "profile/tvMeNavigationController.h"
#include "shell/tvModalNavigationController.h"

#include "backend/User.h"
#include "foundation/UserDefaults.h"
#include "model/LocalClassList.h"
#include "model/UserKeys.h"
#include "ui/NavigationBar.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using Titles = std::vector<std::string>;

// Whole defaults file as text, or empty if it can't be opened.
std::string defaultsFile(ProfileScreenFixture& profile) {
    std::ifstream in(profile.device().folder() / "defaults.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Null when nothing is presented or the presented controller is another type.
std::shared_ptr<tvModalNavigationController> presentedModal(ProfileScreenFixture& profile) {
    return std::dynamic_pointer_cast<tvModalNavigationController>(
        profile.meShell()->presentedViewController());
}

std::shared_ptr<AddClassesViewController> presentedAddScreen(ProfileScreenFixture& profile) {
    auto modal = presentedModal(profile);
    // The add screen is expected as the modal's first controller; at(0) throws if the modal holds
    // none.
    return modal ? std::dynamic_pointer_cast<AddClassesViewController>(modal->viewControllers().at(0))
                 : nullptr;
}

TEST(MeShellTest, TheShellHoldsTheProfileScreenUnderTheCommonBar) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({"CSE 142"});
    auto shell = profile.meShell();
    ASSERT_NE(shell, nullptr);
    auto me = profile.me();
    ASSERT_NE(me, nullptr);
    // The shell is the profile screen's delegate, compared as the same object through the delegate
    // interface.
    EXPECT_EQ(me->delegate(), std::static_pointer_cast<MeViewControllerDelegate>(shell));
    auto bar = shell->navigationBar();
    EXPECT_EQ(bar->barTintColor(), graphics::Color::accent());
    EXPECT_EQ(bar->tintColor(), graphics::Color::whiteColor());
    EXPECT_FALSE(bar->isTranslucent());
    profile.driver().expect("My Profile");
}

TEST(MeShellTest, TheAddButtonPresentsTheCatalogueFullScreenInTheModalShell) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({"CSE 142"});
    profile.driver().tap("#addButton");
    auto modal = presentedModal(profile);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
    EXPECT_EQ(modal->modalDelegate(),
              std::static_pointer_cast<tvModalNavigationControllerDelegate>(profile.meShell()));
    auto addScreen = presentedAddScreen(profile);
    ASSERT_NE(addScreen, nullptr);
    EXPECT_EQ(addScreen->delegate(),
              std::static_pointer_cast<AddClassesViewControllerDelegate>(profile.meShell()));
    profile.driver().expect("Add A Class");
    // Full-screen presentation hides the profile screen's name field.
    EXPECT_FALSE(profile.isVisible("nameField")) << "the profile screen is covered";
}

// The three branches of a pick, in the order the list is kept: ignoring case, alphabetic (not
// numeric), an exact duplicate refused, a case-only difference kept.
TEST(MeShellTest, APickedClassJoinsTheListSortedAndTheUserRecordThenTheScreenCloses) {
    struct Case {
        std::string name;
        // std::nullopt means no list stored on the device at all, as against an empty one.
        std::optional<Titles> before;
        std::string picked;
        Titles after;
    };
    const Case cases[] = {
        {"no list", std::nullopt, "Biology 20", {"Biology 20"}},
        {"case ignored",
         Titles{"Biology 20", "chemistry 5"},
         "art 10",
         {"art 10", "Biology 20", "chemistry 5"}},
        {"alphabetic", Titles{"Math 20"}, "Math 100", {"Math 100", "Math 20"}},
        {"case-only difference", Titles{"biology 20"}, "Biology 20", {"biology 20", "Biology 20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so each starts from its own stored list.
        ProfileScreenFixture profile;
        if (c.before)
            profile.setLocalClasses(*c.before);
        else
            foundation::UserDefaults::standard().removeObject(LocalClassList::key);
        // The student is signed up before launch, so the pick has a user record to write into.
        profile.signUpStudent();
        profile.launch();
        profile.driver().tap("#addButton");
        auto addScreen = presentedAddScreen(profile);
        ASSERT_NE(addScreen, nullptr);

        // Calls the delegate method directly with the picked title instead of tapping a row, so
        // the title can be chosen freely.
        profile.meShell()->AddClassesViewControllerDidAddClass(addScreen, c.picked);
        profile.settle();
        // Ordering is alphabetic on characters: "Math 100" comes before "Math 20" because '1' <
        // '2'. Case is ignored, so "art 10" precedes "Biology 20". A title differing only in case
        // is added, not refused.
        EXPECT_EQ(profile.localClasses(), c.after);
        EXPECT_EQ(profile.storedClasses(), c.after);
        EXPECT_FALSE(profile.currentUser()->isDirty());
        EXPECT_NE(defaultsFile(profile).find(c.picked), std::string::npos) << "written through";
        // After a pick the shell dismisses the modal itself.
        EXPECT_EQ(profile.meShell()->presentedViewController(), nullptr);
        // The profile screen appears again and reads the new list.
        EXPECT_EQ(profile.rows(), c.after);
        profile.driver().expect(c.picked);
    }
}

TEST(MeShellTest, AListedClassWritesNothingYetTheUserIsSavedTheDefaultsWrittenAndTheScreenCloses) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({"Biology 20", "chemistry 5"});
    // Changes made elsewhere and not yet saved or written through travel with this pick.
    profile.currentUser()->setObjectForKey("Library", UserKeys::locationName);
    foundation::UserDefaults::standard().setObject("pending", "unsaved");
    profile.driver().tap("#addButton");

    // Picking an already listed title leaves the list unchanged, yet the record is saved, the
    // defaults are written and the screen closes.
    profile.meShell()->AddClassesViewControllerDidAddClass(presentedAddScreen(profile), "chemistry 5");
    profile.settle();
    EXPECT_EQ(profile.localClasses(), (Titles{"Biology 20", "chemistry 5"}));
    EXPECT_EQ(profile.storedClasses(), (Titles{"Biology 20", "chemistry 5"}));
    EXPECT_EQ(profile.stored().at(UserKeys::locationName), "Library");
    EXPECT_NE(defaultsFile(profile).find("pending"), std::string::npos);
    EXPECT_EQ(profile.meShell()->presentedViewController(), nullptr);
    EXPECT_EQ(profile.rows(), (Titles{"Biology 20", "chemistry 5"}));
}

TEST(MeShellTest, TheCloseButtonClosesTheScreenAndWritesNothing) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({"Biology 20"});
    profile.currentUser()->setObjectForKey("Library", UserKeys::locationName);
    profile.driver().tap("#addButton");
    ASSERT_NE(presentedModal(profile), nullptr);

    // Close dismisses without saving: the pending field stays dirty and unstored.
    profile.driver().tap("Close");
    EXPECT_EQ(profile.meShell()->presentedViewController(), nullptr);
    EXPECT_EQ(profile.localClasses(), (Titles{"Biology 20"}));
    EXPECT_TRUE(profile.currentUser()->isDirtyForKey(UserKeys::locationName)) << "nothing was saved";
    EXPECT_FALSE(profile.stored().contains(UserKeys::locationName));
    profile.driver().expect("Zara K.");
}

TEST(MeShellTest, ARowTappedInTheCatalogueIsTheClassAdded) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({});
    profile.driver().tap("#addButton");
    auto addScreen = presentedAddScreen(profile);
    ASSERT_NE(addScreen, nullptr);
    // The real path from a table tap: the first browse row is added, and the device list, the
    // record and the profile rows then agree on it.
    profile.driver().tapRow(0, 0);
    EXPECT_EQ(profile.meShell()->presentedViewController(), nullptr);
    auto listed = profile.localClasses();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(profile.storedClasses(), *listed);
    EXPECT_EQ(profile.rows(), *listed);
}

} // namespace
