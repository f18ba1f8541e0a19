// The profile screen's name, its picture (initials, the stored photo, a new one from the library or the
// camera) and log-out.

#include "ProfileScreenFixture.h"

#include "profile/MeViewController.h"
#include "shell/AppDelegate.h"
#include "shell/LoginViewController.h"
#include "shell/tvTabBarController.h"
#include "widgets/InitialsPicture.h"

#include "backend/File.h"
#include "backend/User.h"
#include "device/Device.h"
#include "device/Renderer.h"
#include "foundation/Log.h"
#include "graphics/ImageContext.h"
#include "model/UserKeys.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/PhotoSource.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

using Pixel = graphics::Image::Pixel;

// Paints the whole picture red, then a blue vertical band that starts a quarter of the width in
// and is half the width wide. So banded(300, 200) is blue from x 75 up to 225, and banded(40, 40)
// from 10 up to 30. The tests read pixels well inside or outside that band to tell which part of a
// picture was kept.
std::shared_ptr<graphics::Image> banded(int width, int height) {
    graphics::ImageContext context({static_cast<double>(width), static_cast<double>(height)}, true, 1);
    context.fill({0, 0, static_cast<double>(width), static_cast<double>(height)},
                 graphics::Color::rgb255(255, 0, 0));
    context.fill(
        {static_cast<double>(width) / 4, 0, static_cast<double>(width) / 2, static_cast<double>(height)},
        graphics::Color::rgb255(0, 0, 255));
    return context.image();
}

// Different sizes make the images unequal at once, even when one is a crop of the other. Otherwise
// every pixel is compared, stopping at the first that differs.
bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.pixelAt(x, y) != b.pixelAt(x, y))
                return false;
    return true;
}

// Null when the screen presents nothing, or something other than an image picker such as the
// picture sheet, because the failed dynamic_pointer_cast yields null.
std::shared_ptr<ui::ImagePickerController> presentedPicker(ProfileScreenFixture& profile) {
    return std::dynamic_pointer_cast<ui::ImagePickerController>(profile.me()->presentedViewController());
}

// Both conditions must hold: a screen with a photo, or with its initials view hidden, does not
// count as showing initials.
bool showsInitials(ProfileScreenFixture& profile) {
    return !profile.me()->textImageView()->isHidden() && !profile.me()->profileImage();
}

// Each case gets a fresh fixture with its own stored names. The shown name is the first name, a
// space, the last name's first character and a full stop, so a missing or empty last name gives
// "Zara ." with nothing before the stop. The last case checks that an initial keeps a whole
// multi-byte character, accent included, rather than its first byte.
TEST(ProfileNameTest, TheNameAndTheInitialsFollowTheStoredNamesInWholeCharacters) {
    struct Case {
        std::string name;
        std::map<std::string, backend::Value> values;
        std::string shown;
        std::string initials;
    };
    const Case cases[] = {
        {"both names", {{"firstName", "Zara"}, {"lastName", "Kovac"}}, "Zara K.", "ZK"},
        {"lower case kept", {{"firstName", "zara"}, {"lastName", "kovac"}}, "zara k.", "zk"},
        {"no last name", {{"firstName", "Zara"}}, "Zara .", "Z"},
        {"empty last name", {{"firstName", "Zara"}, {"lastName", ""}}, "Zara .", "Z"},
        {"an emoji and a letter with its accent",
         {{"firstName", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x94\xAC Zara"}, {"lastName", "E\xCC\x81vora"}},
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x94\xAC Zara E\xCC\x81.",
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x94\xAC"
         "E\xCC\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileScreenFixture profile;
        profile.setLocalClasses({});
        profile.signUpStudent(c.values);
        profile.launch();
        auto me = profile.me();
        EXPECT_EQ(me->nameField()->text(), c.shown);
        profile.driver().expect(c.shown);
        // ASSERT returns from the whole test, so a failure here also skips the remaining cases.
        ASSERT_TRUE(showsInitials(profile));
        auto view = me->textImageView();
        auto picture = view->image();
        ASSERT_NE(picture, nullptr);
        // A centred picture at scale 1 and exactly the view's size is drawn pixel for pixel, with
        // no scaling, which is what lets it be compared pixel by pixel with a freshly drawn one.
        EXPECT_EQ(view->contentMode(), ui::ContentMode::Center);
        EXPECT_EQ(picture->scale(), 1);
        EXPECT_EQ(picture->size(), view->frame().size);
        EXPECT_EQ(picture->pixelAt(2, 2), (Pixel{216, 216, 216, 255}));
        // The screen's picture must match InitialsPicture::draw for the expected initials at the
        // same size with 48 as its last argument, so any change to how the screen draws initials
        // shows here.
        EXPECT_TRUE(samePixels(*picture, *InitialsPicture::draw(c.initials, view->frame().size, 48)))
            << "the initials " << c.initials;
        // initialsOf is given the stored names, a missing one read as an empty string, and must
        // agree with the case on its own, apart from the screen.
        EXPECT_EQ(InitialsPicture::initialsOf(profile.currentUser()->stringForKey("firstName").value_or(""),
                                              profile.currentUser()->stringForKey("lastName").value_or("")),
                  c.initials);
    }
}

TEST(ProfileNameTest, TheScreenIsTitledAndItsPictureRound) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({});
    auto me = profile.me();
    profile.driver().expect("My Profile");
    auto logOut = me->navigationItem()->rightBarButtonItem();
    ASSERT_NE(logOut, nullptr);
    EXPECT_EQ(logOut->title(), "Log Out");
    EXPECT_EQ(logOut->style(), ui::BarButtonItemStyle::Done);
    // The radius is half the photo view's height, and all three views must use that same value,
    // clip to their bounds and have no border, so the button, the initials and the photo share one
    // rounded outline.
    double radius = me->profileImageView()->frame().height() / 2;
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(me->profilePictureButton()),
          std::static_pointer_cast<ui::View>(me->textImageView()),
          std::static_pointer_cast<ui::View>(me->profileImageView())}) {
        EXPECT_EQ(view->layer().cornerRadius(), radius);
        EXPECT_TRUE(view->layer().masksToBounds());
        EXPECT_EQ(view->layer().borderWidth(), 0);
    }
}

// The picture the screen starts with, by what the record holds and how its fetch ends.
TEST(ProfilePictureFetchTest, OnlyAFetchedPictureReplacesTheInitials) {
    // Nothing stores no picture, Picture stores a real 40 × 40 PNG, and Undecodable stores four
    // bytes that are not image data.
    enum class Stored { Nothing, Picture, Undecodable };
    struct Case {
        std::string name;
        Stored stored;
        bool fetchFails;
        bool showsPhoto;
    };
    const Case cases[] = {
        {"nothing stored", Stored::Nothing, false, false},
        {"fetched", Stored::Picture, false, true},
        {"fetch failed", Stored::Picture, true, false},
        {"no picture in the data", Stored::Undecodable, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileScreenFixture profile;
        std::map<std::string, backend::Value> values{{"firstName", "Zara"}, {"lastName", "Kovac"}};
        if (c.stored != Stored::Nothing) {
            auto data = c.stored == Stored::Picture ? banded(40, 40)->pngData()
                                                    : backend::File::Data{'n', 'o', 'p', 'e'};
            values.emplace(UserKeys::profilePicture, backend::File::create("image.png", data));
        }
        profile.setLocalClasses({});
        profile.signUpStudent(values);
        // Armed before launch, so the fetch the screen starts on loading is the one that fails.
        if (c.fetchFails)
            profile.app().backend().faults().failNextFileFetch();
        profile.launch();
        auto me = profile.me();
        // Only the "fetched" case shows a photo; a failed fetch and undecodable data both leave
        // the initials in place.
        EXPECT_EQ(showsInitials(profile), !c.showsPhoto);
        if (c.showsPhoto) {
            ASSERT_NE(me->profileImage(), nullptr);
            EXPECT_EQ(me->profileImageView()->image(), me->profileImage());
            EXPECT_EQ(me->profileImageView()->contentMode(), ui::ContentMode::ScaleToFill);
            EXPECT_TRUE(me->textImageView()->isHidden());
            // In the 40 × 40 picture the band runs from x 10 to 30, so a blue pixel at (20, 20)
            // shows the decoded picture is the stored one.
            EXPECT_EQ(me->profileImage()->pixelAt(20, 20), (Pixel{0, 0, 255, 255}));
        }
        // Later appearances keep what the one fetch gave.
        profile.driver().selectTab("Home");
        profile.driver().selectTab("Me");
        EXPECT_EQ(showsInitials(profile), !c.showsPhoto);
    }
}

TEST(ProfilePictureFetchTest, AFetchEndingAfterAPickIsDroppedAndDoesNotKeepTheScreen) {
    ProfileScreenFixture profile;
    profile.setLocalClasses({});
    profile.signUpStudent(
        {{"firstName", "Zara"},
         {UserKeys::profilePicture, backend::File::create("image.png", banded(40, 40)->pngData())}});
    // Calls app().launch() directly, skipping the Me tab selection that launch() adds.
    profile.app().launch();
    // The view loads, and its fetch starts, but nothing has run yet when the student's pick arrives.
    auto me = profile.me();
    me->loadViewIfNeeded();
    ui::ImagePickerMediaInfo info;
    // A plain green 30 × 30 picture, unlike the red and blue stored one, so the pixel at (5, 5)
    // tells which picture won.
    info.editedImage = graphics::Image::filled(30, 30, graphics::Color::rgb255(0, 255, 0));
    // The delegate method is called directly with a new picker, as none is presented.
    me->imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController::create(), info);
    // Settling runs both the pending fetch and the save of the pick; the fetch ends after the
    // pick, and its picture must not replace it on screen or in the store.
    profile.settle();
    ASSERT_NE(me->profileImage(), nullptr);
    EXPECT_EQ(me->profileImage()->pixelAt(5, 5), (Pixel{0, 255, 0, 255})) << "the picked picture stays";
    EXPECT_EQ(me->profileImageView()->image(), me->profileImage());
    EXPECT_EQ(profile.storedPicture()->pixelWidth(), 30);

    // A screen gone before its fetch ends is not kept for it.
    auto orphan = MeViewController::createWithDelegate(nullptr);
    orphan->loadViewIfNeeded();
    std::weak_ptr<MeViewController> watched = orphan;
    orphan.reset();
    EXPECT_TRUE(watched.expired());
    profile.settle();
}

// Each test starts with one local class, the default student with no stored picture, and the Me
// tab open, so the screen shows initials.
class ProfilePicturePickTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile.setLocalClasses({"CSE 142"});
        profile.signUpStudent();
        profile.launch();
    }

    ProfileScreenFixture profile;
};

TEST_F(ProfilePicturePickTest, TheSheetOffersTheLibraryTheCameraAndCancel) {
    profile.driver().tap("#profilePictureButton");
    ASSERT_TRUE(profile.driver().hasAlert());
    EXPECT_EQ(profile.driver().alertTitle(), "Add a New Profile Picture");
    EXPECT_EQ(profile.driver().alertMessage(), "");
    EXPECT_EQ(profile.driver().alertActions(),
              (std::vector<std::string>{"Choose Existing Photo", "Take Photo", "Cancel"}));
    // The sheet is presented by the profile screen itself, so its type and style can be read from
    // presentedViewController.
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(profile.me()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    EXPECT_EQ(sheet->view()->tintColor(), graphics::Color::accent());
    profile.driver().tapAlertAction("Cancel");
    EXPECT_EQ(profile.me()->presentedViewController(), nullptr);
    EXPECT_TRUE(showsInitials(profile));
    // stored() reads the record through the observer, so this checks the store itself, not the
    // signed-in student's local copy.
    EXPECT_FALSE(profile.stored().contains(UserKeys::profilePicture));
}

// With editing allowed, the 300 × 200 photo is cut to its centred 200 × 200 square, x 50 to 250.
// Pixel 100 of the square is x 150 of the photo, inside the blue band from 75 to 225. A user that
// is not dirty has no unsaved change left. The stored picture must equal the shown one pixel for
// pixel.
TEST_F(ProfilePicturePickTest, ALibraryPhotoIsShownCroppedAndStoredAsImagePng) {
    profile.addPhoto("beach.png", *banded(300, 200));
    profile.choosePictureSource("Choose Existing Photo");
    auto picker = presentedPicker(profile);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerControllerSourceType::PhotoLibrary);
    EXPECT_EQ(picker->navigationBar()->barTintColor(), graphics::Color::accent());
    EXPECT_FALSE(picker->navigationBar()->isTranslucent());

    profile.driver().pickPhoto("beach.png");
    EXPECT_EQ(profile.me()->presentedViewController(), nullptr);
    auto shown = profile.me()->profileImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixelWidth(), 200) << "the centred square";
    EXPECT_EQ(shown->pixelAt(100, 100), (Pixel{0, 0, 255, 255}));
    EXPECT_TRUE(profile.me()->textImageView()->isHidden());
    EXPECT_FALSE(profile.currentUser()->isDirty());
    auto stored = profile.storedPicture();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(samePixels(*stored, *shown));
}

// "Move and Scale" shows the picture as it will be kept: a wide photo fills the square frame, centred,
// and what shows inside the frame is the stored square.
TEST_F(ProfilePicturePickTest, MoveAndScaleShowsExactlyTheSquareThatIsKept) {
    profile.addPhoto("wide.png", *banded(300, 200));
    profile.choosePictureSource("Choose Existing Photo");
    profile.driver().tap("wide.png");
    profile.driver().expect("Move and Scale");
    auto picker = presentedPicker(profile);
    ASSERT_NE(picker, nullptr);
    std::shared_ptr<ui::ImageView> preview;
    // Keeps the last image view among the top screen's subviews as the preview.
    for (const auto& subview : picker->topViewController()->view()->subviews()) {
        if (auto imageView = std::dynamic_pointer_cast<ui::ImageView>(subview))
            preview = imageView;
    }
    ASSERT_NE(preview, nullptr);
    // Converting to a null view gives the preview's frame in window coordinates, which the screen
    // render is laid out in.
    auto frame = preview->convertRectToView(preview->bounds(), nullptr);
    EXPECT_EQ(frame.width(), frame.height());
    // The window is rendered at the device scale before Choose is tapped, while the Move and Scale
    // preview is still on screen.
    auto screen = device::Renderer(device::Device::Scale).render(*profile.device().window());

    profile.driver().tap("Choose");
    auto kept = profile.storedPicture();
    ASSERT_NE(kept, nullptr);
    // The middle of each cell of an 8 × 8 grid, clear of the frame's line and of the bands' edges.
    constexpr int Cells = 8;
    for (int row = 0; row < Cells; ++row) {
        for (int column = 0; column < Cells; ++column) {
            // Cell centres are at odd eighths, e.g. column 0 gives 0.0625 and column 3 gives
            // 0.4375. In the kept 200-wide crop the band's edges fall at x 25 and 175, the
            // fractions 1/8 and 7/8, which are cell borders, so no centre lands on an edge.
            double fx = (column + 0.5) / Cells, fy = (row + 0.5) / Cells;
            // Each fraction is mapped into screen pixels (frame origin plus fraction of its size,
            // times the device scale) and into the kept picture (fraction of its pixel size), so
            // both sides read the same spot.
            auto shown = screen->pixelAt(
                static_cast<int>((frame.minX() + fx * frame.width()) * device::Device::Scale),
                static_cast<int>((frame.minY() + fy * frame.height()) * device::Device::Scale));
            auto stored = kept->pixelAt(static_cast<int>(fx * kept->pixelWidth()),
                                        static_cast<int>(fy * kept->pixelHeight()));
            EXPECT_EQ(shown, stored) << "cell " << column << ", " << row;
        }
    }
}

// The noisy 2000 × 2000 photo is stored at 750 pixels a side with no alert, although its own PNG
// is over the file limit, as a later test asserts.
TEST_F(ProfilePicturePickTest, ALargeNoisyPhotoIsStoredAtTheScreensWidthInPixels) {
    profile.addPhoto("noise.png", *noisyPicture(2000, 2000));
    profile.choosePictureSource("Choose Existing Photo");
    profile.driver().pickPhoto("noise.png");
    EXPECT_FALSE(profile.driver().hasAlert());
    auto stored = profile.storedPicture();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->pixelWidth(), 750);
    EXPECT_EQ(stored->pixelHeight(), 750);
}

TEST_F(ProfilePicturePickTest, TheCameraTakesThePictureOnlyWhenThePhoneHasOne) {
    profile.choosePictureSource("Take Photo");
    EXPECT_EQ(profile.me()->presentedViewController(), nullptr) << "no camera: nothing opens";
    EXPECT_TRUE(showsInitials(profile));

    // The camera returns a portrait 120 × 160 picture, so the square keeps the full 120-pixel
    // width, and both the shown and the stored pictures are 120 across.
    profile.device().setCamera([] { return banded(120, 160); });
    profile.choosePictureSource("Take Photo");
    auto picker = presentedPicker(profile);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerControllerSourceType::Camera);
    EXPECT_EQ(picker->cameraCaptureMode(), ui::ImagePickerControllerCameraCaptureMode::Photo);
    profile.driver().capturePhoto();
    ASSERT_NE(profile.me()->profileImage(), nullptr);
    EXPECT_EQ(profile.me()->profileImage()->pixelWidth(), 120);
    EXPECT_EQ(profile.storedPicture()->pixelHeight(), 120);
}

// Only EXPECT follows the change, which never returns early, so the shared library is always put
// back for later tests.
TEST_F(ProfilePicturePickTest, WithoutAPhotoLibraryChooseExistingPhotoDoesNothing) {
    auto library = ui::PhotoSource::shared();
    ui::PhotoSource::setShared(nullptr);
    profile.choosePictureSource("Choose Existing Photo");
    EXPECT_EQ(profile.me()->presentedViewController(), nullptr);
    ui::PhotoSource::setShared(library);
}

TEST_F(ProfilePicturePickTest, CancellingInThePickerChangesNothing) {
    profile.addPhoto("beach.png", *banded(300, 200));
    profile.choosePictureSource("Choose Existing Photo");
    profile.driver().tap("Cancel");
    EXPECT_EQ(profile.me()->presentedViewController(), nullptr);
    EXPECT_TRUE(showsInitials(profile));
    EXPECT_FALSE(profile.stored().contains(UserKeys::profilePicture));
}

// The info carries only an original image. Without an edited one, the picker closes and nothing is
// shown, saved or alerted.
TEST_F(ProfilePicturePickTest, APictureWithoutAnEditedImageChangesNothing) {
    profile.addPhoto("beach.png", *banded(300, 200));
    profile.choosePictureSource("Choose Existing Photo");
    ui::ImagePickerMediaInfo info;
    info.originalImage = banded(300, 200);
    profile.me()->imagePickerControllerDidFinishPickingMediaWithInfo(presentedPicker(profile), info);
    profile.settle();
    EXPECT_EQ(profile.me()->presentedViewController(), nullptr) << "the picker closes";
    EXPECT_FALSE(profile.driver().hasAlert());
    EXPECT_TRUE(showsInitials(profile));
    EXPECT_FALSE(profile.currentUser()->isDirty());
    EXPECT_FALSE(profile.stored().contains(UserKeys::profilePicture));
}

// PNG data a stored file cannot hold, or none at all: the picture shown before stays, nothing is
// stored, and the student is told once the picker has gone.
TEST_F(ProfilePicturePickTest, APictureTooLargeToStoreIsRefusedWithAnAlert) {
    // A first, successful pick gives a real shown picture and stored value to compare against
    // after each refusal.
    profile.addPhoto("beach.png", *banded(300, 200));
    profile.choosePictureSource("Choose Existing Photo");
    profile.driver().pickPhoto("beach.png");
    auto before = profile.me()->profileImage();
    ASSERT_NE(before, nullptr);
    auto storedBefore = profile.stored().at(UserKeys::profilePicture);

    // A noisy 2000 × 2000 picture whose PNG exceeds backend::File::MaximumSize, and a 0 × 0
    // picture.
    const std::pair<std::string, std::shared_ptr<graphics::Image>> refused[] = {
        {"over the limit", noisyPicture(2000, 2000)},
        {"empty", graphics::Image::filled(0, 0, graphics::Color::accent())},
    };
    for (const auto& [name, picture] : refused) {
        SCOPED_TRACE(name);
        if (name == "over the limit") {
            // Checked first, so this case really exercises the size limit rather than passing for
            // another reason.
            ASSERT_GT(picture->pngData().size(), backend::File::MaximumSize);
        }
        profile.choosePictureSource("Choose Existing Photo");
        auto picker = presentedPicker(profile);
        ASSERT_NE(picker, nullptr);
        ui::ImagePickerMediaInfo info;
        info.originalImage = picture;
        info.editedImage = picture;
        profile.me()->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
        profile.settle();
        ASSERT_TRUE(profile.driver().hasAlert());
        EXPECT_EQ(profile.driver().alertTitle(), "Picture Too Large");
        EXPECT_EQ(profile.driver().alertMessage(), "Please choose a smaller picture.");
        EXPECT_EQ(profile.driver().alertActions(), std::vector<std::string>{"OK"});
        // Exactly one presented controller on the window means the alert appears only after the
        // picker has been dismissed.
        EXPECT_EQ(profile.app().appDelegate()->window()->presentedViewControllers().size(), 1u)
            << "the alert stands alone: the picker is gone";
        profile.driver().tapAlertAction("OK");
        EXPECT_EQ(profile.me()->profileImage(), before);
        EXPECT_EQ(profile.me()->profileImageView()->image(), before);
        EXPECT_FALSE(profile.currentUser()->isDirty());
        EXPECT_EQ(profile.stored().at(UserKeys::profilePicture), storedBefore);
    }
}

// Cancel keeps the student signed in on the same screen. Yes makes a LoginViewController the root
// and clears the current user. It keeps the device's class list in its order and keeps the same
// tab bar controller object.
TEST(ProfileLogOutTest, CancelKeepsTheStudentAndYesShowsTheSignInScreenWithTheClassesLeft) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({"CSE 142", "MATH 126"});
    profile.driver().tap("Log Out");
    ASSERT_TRUE(profile.driver().hasAlert());
    EXPECT_EQ(profile.driver().alertTitle(), "Are you sure you want to log out?");
    EXPECT_EQ(profile.driver().alertActions(), (std::vector<std::string>{"Yes, Log Out", "Cancel"}));
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(profile.me()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    EXPECT_EQ(sheet->view()->tintColor(), graphics::Color::accent());
    profile.driver().tapAlertAction("Cancel");
    EXPECT_NE(profile.currentUser(), nullptr);
    profile.driver().expect("My Profile");

    auto oldTabBar = profile.app().appDelegate()->tabBarController();
    profile.driver().tap("Log Out");
    profile.driver().tapAlertAction("Yes, Log Out");
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(
                  profile.app().appDelegate()->window()->rootViewController()),
              nullptr);
    EXPECT_EQ(profile.currentUser(), nullptr);
    EXPECT_EQ(profile.localClasses(), (std::vector<std::string>{"CSE 142", "MATH 126"}));
    EXPECT_EQ(profile.app().appDelegate()->tabBarController(), oldTabBar) << "kept until the next log-in";
    profile.driver().expect("Sign In");
}

// After a pick and a log-out, signing in again through the sign-in screen's fields builds a
// different Me screen. That screen's own fetch shows the stored 200-wide square, and its list
// still shows the one local class.
TEST(ProfileLogOutTest, LoggingInAgainBuildsANewProfileScreenThatFetchesThePicture) {
    ProfileScreenFixture profile;
    profile.launchWithClasses({"CSE 142"});
    profile.addPhoto("beach.png", *banded(300, 200));
    profile.choosePictureSource("Choose Existing Photo");
    profile.driver().pickPhoto("beach.png");
    auto oldScreen = profile.me();
    profile.driver().tap("Log Out");
    profile.driver().tapAlertAction("Yes, Log Out");

    profile.driver().tap("#usernameTextField");
    profile.driver().type(ProfileScreenFixture::Student);
    profile.driver().tap("#passwordTextField");
    profile.driver().type(ProfileScreenFixture::Password);
    profile.driver().tap("Sign In");
    profile.driver().selectTab("Me");
    auto newScreen = profile.me();
    ASSERT_NE(newScreen, oldScreen);
    ASSERT_NE(newScreen->profileImage(), nullptr);
    EXPECT_EQ(newScreen->profileImage()->pixelWidth(), 200);
    EXPECT_TRUE(newScreen->textImageView()->isHidden());
    EXPECT_EQ(profile.rows(), std::vector<std::string>{"CSE 142"});
}

} // namespace
