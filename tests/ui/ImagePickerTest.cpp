/*
 * Tests the image picker against a fixture device. SetUp fills the device's photo library folder
 * with a 300 × 200 PNG, a .jpg that holds text, and a text file, then launches a PickingScreen.
 * Each test drives the picker through the fixture's driver, by visible text or with its helpers
 * pickPhoto and capturePhoto. It then checks what the delegate received: the original image, the
 * edited square, the crop rectangle in the original's pixels and the photo name, and that the
 * picker was dismissed.
 */
#include "device/Device.h"
#include "device/DriverError.h"
#include "graphics/ImageContext.h"
#include "support/DeviceFixture.h"
#include "support/HostApplication.h"
#include "ui/ImagePickerController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>

namespace {

// A screen that opens the picker and takes what it gives, as a profile screen does: on a pick it
// dismisses the picker itself; cancelling is left to the picker's default.
class PickingScreen : public ui::ViewController, public ui::ImagePickerControllerDelegate {
public:
    // The constructor is private and instances are created as shared pointers, which open needs
    // for shared_from_this.
    static std::shared_ptr<PickingScreen> create() {
        return std::shared_ptr<PickingScreen>(new PickingScreen());
    }

    // picked holds the most recent info delivered; picks counts every delivery.
    std::optional<ui::ImagePickerMediaInfo> picked;
    int picks = 0;

    std::shared_ptr<ui::ImagePickerController> open(ui::ImagePickerControllerSourceType source,
                                                    bool allowsEditing) {
        auto picker = ui::ImagePickerController::create();
        picker->setSourceType(source);
        picker->setAllowsEditing(allowsEditing);
        // The screen is its own delegate; shared_from_this yields the base type, so the pointer is
        // cast back down.
        picker->setDelegate(std::static_pointer_cast<PickingScreen>(shared_from_this()));
        presentViewControllerAnimatedCompletion(picker, true, nullptr);
        return picker;
    }

    void imagePickerControllerDidFinishPickingMediaWithInfo(
        const std::shared_ptr<ui::ImagePickerController>& picker,
        const ui::ImagePickerMediaInfo& info) override {
        ++picks;
        picked = info;
        // The screen dismisses the picker after a pick, which is why the presented count drops to
        // 0 after Choose.
        picker->dismissViewControllerAnimatedCompletion(true, nullptr);
    }

private:
    PickingScreen() = default;
};

// A 300 × 200 picture: a red band 50 pixels wide on each side of a blue square.
std::shared_ptr<graphics::Image> bandedPicture() {
    graphics::ImageContext context({300, 200}, true, 1);
    context.fill({0, 0, 300, 200}, graphics::Color::rgb255(255, 0, 0));
    // The blue square covers x 50 to 250, leaving red bands at x 0 to 50 and 250 to 300.
    context.fill({50, 0, 200, 200}, graphics::Color::rgb255(0, 0, 255));
    return context.image();
}

class ImagePickerTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    std::shared_ptr<PickingScreen> screen = PickingScreen::create();

    void SetUp() override {
        auto folder = fixture.device().photoLibraryFolder();
        auto png = bandedPicture()->pngData();
        // The PNG bytes are written in binary mode so the file holds exactly the encoded data.
        std::ofstream(folder / "beach.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // broken.jpg has a picture's name but text inside, and is reported as unreadable;
        // notes.txt is not listed at all.
        std::ofstream(folder / "broken.jpg") << "not a picture";
        std::ofstream(folder / "notes.txt") << "not a photo either";
        // The launch happens only after the files exist.
        HostApplication::launch(fixture, screen);
    }

    // Counts what the device window has presented; 0 means the picker has gone.
    std::size_t presentedCount() { return fixture.device().window()->presentedViewControllers().size(); }
};

TEST_F(ImagePickerTest, APickedPhotoArrivesWithTheOriginalAndTheEditedSquare) {
    auto& driver = fixture.driver();
    ASSERT_TRUE(
        ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::PhotoLibrary));
    screen->open(ui::ImagePickerControllerSourceType::PhotoLibrary, true);
    fixture.settle();
    driver.expect("Photos");
    driver.expect("beach.png");
    EXPECT_FALSE(driver.isVisible("notes.txt"));

    driver.tap("beach.png");
    // With editing allowed, tapping a photo opens the Move and Scale step, and the delegate is not
    // called until Choose.
    driver.expect("Move and Scale");
    EXPECT_EQ(screen->picks, 0);
    driver.tap("Choose");

    ASSERT_EQ(screen->picks, 1);
    const auto& info = *screen->picked;
    EXPECT_EQ(info.mediaType, ui::ImagePickerMediaInfo::ImageMediaType);
    EXPECT_EQ(info.photoName, "beach.png");
    ASSERT_TRUE(info.originalImage);
    EXPECT_EQ(info.originalImage->pixelWidth(), 300);
    EXPECT_EQ(info.originalImage->pixelHeight(), 200);
    ASSERT_TRUE(info.editedImage);
    // The edit is a square on the shorter side, 200, centred at x (300 − 200) / 2 = 50, which is
    // exactly the blue square, so even its corners are blue.
    EXPECT_EQ(info.editedImage->pixelWidth(), 200);
    EXPECT_EQ(info.editedImage->pixelHeight(), 200);
    // The edit keeps the blue square in the middle.
    graphics::Image::Pixel blue{0, 0, 255, 255};
    EXPECT_EQ(info.editedImage->pixelAt(0, 0), blue);
    EXPECT_EQ(info.editedImage->pixelAt(199, 199), blue);
    EXPECT_EQ(info.cropRect, graphics::Rect(50, 0, 200, 200));
    EXPECT_EQ(presentedCount(), 0u);
    EXPECT_FALSE(driver.isVisible("Photos"));
}

TEST_F(ImagePickerTest, TheDriverPicksByName) {
    screen->open(ui::ImagePickerControllerSourceType::PhotoLibrary, false);
    fixture.settle();
    fixture.driver().pickPhoto("beach.png");
    ASSERT_EQ(screen->picks, 1);
    // Without allowsEditing there is no edited image and no crop rectangle.
    EXPECT_FALSE(screen->picked->editedImage) << "no edit without allowsEditing";
    EXPECT_FALSE(screen->picked->cropRect);
    EXPECT_EQ(screen->picked->originalImage->pixelWidth(), 300);

    screen->open(ui::ImagePickerControllerSourceType::PhotoLibrary, true);
    fixture.settle();
    fixture.driver().pickPhoto("beach.png");
    ASSERT_EQ(screen->picks, 2);
    EXPECT_TRUE(screen->picked->editedImage);
    // The pick dismissed the picker, so a further pickPhoto throws DriverError.
    EXPECT_THROW(fixture.driver().pickPhoto("beach.png"), device::DriverError) << "no picker is open";
}

TEST_F(ImagePickerTest, CancellingDismissesThePickerByDefaultAndPicksNothing) {
    screen->open(ui::ImagePickerControllerSourceType::PhotoLibrary, true);
    fixture.settle();
    fixture.driver().tap("beach.png");
    // The first Cancel leaves the edit step for the library; the second closes the picker through
    // its default handling.
    fixture.driver().tap("Cancel"); // back from the edit to the library
    fixture.driver().expect("Photos");
    fixture.driver().tap("Cancel");
    EXPECT_EQ(presentedCount(), 0u);
    EXPECT_EQ(screen->picks, 0);
}

TEST_F(ImagePickerTest, AnUnreadablePhotoIsReportedAndNothingIsPicked) {
    screen->open(ui::ImagePickerControllerSourceType::PhotoLibrary, true);
    fixture.settle();
    // After the alert's OK, the library is still on screen.
    fixture.driver().pickPhoto("broken.jpg");
    ASSERT_TRUE(fixture.driver().hasAlert());
    EXPECT_EQ(fixture.driver().alertTitle(), "Unable to Open Photo");
    EXPECT_EQ(fixture.driver().alertMessage(), "The photo \"broken.jpg\" cannot be read.");
    fixture.driver().tapAlertAction("OK");
    fixture.driver().expect("beach.png");
    EXPECT_EQ(screen->picks, 0);
}

TEST_F(ImagePickerTest, TheCameraIsThereOnlyWhenTheDeviceHasOne) {
    using Source = ui::ImagePickerControllerSourceType;
    // The device starts with no camera, so choosing the camera as a source throws
    // invalid_argument.
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    EXPECT_THROW(ui::ImagePickerController::create()->setSourceType(Source::Camera), std::invalid_argument);

    // setCamera gives the function that produces each captured image, here a 90 × 160 green
    // picture.
    fixture.device().setCamera(
        [] { return graphics::Image::filled(90, 160, graphics::Color::rgb255(0, 255, 0)); });
    ASSERT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    auto picker = screen->open(Source::Camera, true);
    fixture.settle();
    EXPECT_EQ(picker->cameraCaptureMode(), ui::ImagePickerControllerCameraCaptureMode::Photo);
    // Retake goes back from the taken photo to capture, and capturePhoto then delivers a single
    // pick.
    fixture.driver().tap("Take Photo");
    fixture.driver().tap("Retake");
    fixture.driver().capturePhoto();
    ASSERT_EQ(screen->picks, 1);
    EXPECT_EQ(screen->picked->originalImage->pixelHeight(), 160);
    // The square's side is the shorter side, 90; a camera photo comes with an empty name.
    EXPECT_EQ(screen->picked->editedImage->pixelWidth(), 90);
    EXPECT_EQ(screen->picked->editedImage->pixelHeight(), 90);
    EXPECT_EQ(screen->picked->photoName, "");
}

TEST_F(ImagePickerTest, AnEditedPhotoLargerThanTheScreenIsScaledDownToItsWidthInPixels) {
    // 1,800 × 1,000 pixels: red sides around a centred square, blue above green.
    fixture.device().setCamera([] {
        graphics::ImageContext context({1800, 1000}, true, 1);
        context.fill({0, 0, 1800, 1000}, graphics::Color::rgb255(255, 0, 0));
        // A 1000-pixel square at x 400 to 1400, blue in its top half and green in its bottom half.
        context.fill({400, 0, 1000, 500}, graphics::Color::rgb255(0, 0, 255));
        context.fill({400, 500, 1000, 500}, graphics::Color::rgb255(0, 255, 0));
        return context.image();
    });
    screen->open(ui::ImagePickerControllerSourceType::Camera, true);
    fixture.settle();
    fixture.driver().capturePhoto();
    ASSERT_EQ(screen->picks, 1);
    const auto& info = *screen->picked;
    EXPECT_EQ(info.originalImage->pixelWidth(), 1800);
    // The crop starts at x (1800 − 1000) / 2 = 400 and is 1000 on a side.
    EXPECT_EQ(info.cropRect, graphics::Rect(400, 0, 1000, 1000)) << "the crop stays in the original's pixels";
    ASSERT_TRUE(info.editedImage);
    // The 1000-pixel square is wider than the screen's 750 pixels, so it is scaled to 750:
    // original y 500 maps to 375, making y 300 blue and y 500 green.
    EXPECT_EQ(info.editedImage->pixelWidth(), 750);
    EXPECT_EQ(info.editedImage->pixelHeight(), 750);
    graphics::Image::Pixel blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(info.editedImage->pixelAt(0, 0), blue);
    EXPECT_EQ(info.editedImage->pixelAt(749, 300), blue);
    EXPECT_EQ(info.editedImage->pixelAt(0, 749), green);
    EXPECT_EQ(info.editedImage->pixelAt(749, 500), green);

    // Exactly the screen's width is kept as it is.
    fixture.device().setCamera([] { return graphics::Image::filled(750, 900, graphics::Color::accent()); });
    screen->open(ui::ImagePickerControllerSourceType::Camera, true);
    fixture.settle();
    fixture.driver().capturePhoto();
    ASSERT_EQ(screen->picks, 2);
    EXPECT_EQ(screen->picked->editedImage->pixelWidth(), 750);
}

} // namespace
