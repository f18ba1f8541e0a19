// Classmates' pictures as another phone may send them: an ordinary one shows on its row at the row's
// size, and one too large to decode leaves its row with the empty picture while the screen goes on.

#include "FindScreenFixture.h"

#include "home/FindTavrinTableViewCell.h"
#include "home/FindTavrinsViewController.h"
#include "model/User.h"
#include "model/UserKeys.h"

#include "backend/File.h"
#include "foundation/Log.h"
#include "graphics/Image.h"
#include "support/TestPictures.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// One class, used both as each student's active classes and as the screen's class list.
const std::vector<std::string> Bio{"BIO 180"};

TEST(FindScreenPicturesTest, AHugePictureIsRefusedAndAnOrdinaryOneShowsAtTheRowsSize) {
    FindScreenFixture find;
    // Every student is surname Reed at Quad in BIO 180 with status "lab", differing only in name,
    // position and picture bytes. Each title therefore reads "<first name> R. @ Quad".
    auto add = [&](const std::string& username, const std::string& firstName, location::Position at,
                   TestPictures::Data picture) {
        find.addStudentWithValues(
            username, {{UserKeys::firstName, firstName},
                       {UserKeys::lastName, "Reed"},
                       {UserKeys::locationName, "Quad"},
                       {UserKeys::latitude, at.latitude},
                       {UserKeys::longitude, at.longitude},
                       {UserKeys::activeClasses, Bio},
                       {UserKeys::statuses, std::vector<std::string>{"lab"}},
                       {UserKeys::profilePicture, backend::File::create("image.png", std::move(picture))}});
    };
    // 6,324 pixels a side in a few kilobytes: a phone that decoded it whole would hold 160 MB for it.
    add("hugo", "Hugo", FindScreenFixture::eastOfHere(100), TestPictures::flatOneBitPng(6324, 6324));
    // Olga, 200 m away and so on the second row, has an ordinary 750 × 750 RGB picture.
    add("olga", "Olga", FindScreenFixture::eastOfHere(200),
        TestPictures::png(TestPictures::Png::Rgb, 750, 750));
    find.launch();
    // Capture begins before open(), so the lines logged while the pictures are decoded are kept.
    foundation::LogCapture log;
    auto screen = find.open(Bio, 0);

    find.driver().expect("Hugo R. @ Quad");
    find.driver().expect("Olga R. @ Quad");
    EXPECT_TRUE(log.contains("refused a picture of 6324 x 6324 pixels")) << "the reason is logged";
    // Rows run nearest first: Hugo at 100 m is index 0 and Olga at 200 m is index 1.
    const auto& users = screen->visibleUsers();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->image(), nullptr);
    EXPECT_FALSE(users[0]->imageDownloaded()) << "as after a failed fetch";
    ASSERT_NE(users[1]->image(), nullptr);
    EXPECT_EQ(users[1]->image()->pixelWidth(), 104) << "52 points at scale 2, not 750 pixels";
    EXPECT_EQ(users[1]->image()->size(), FindTavrinTableViewCell::PictureSize);

    // On the screen: the empty picture's light grey on the first row, the picture's two halves on the
    // second.
    auto table = screen->tableView();
    // The screenshot is written into the device folder and read back, so the checks see what was
    // drawn.
    auto shot = find.app().device().folder() / "find.png";
    find.driver().screenshot(shot.string());
    auto image = graphics::Image::fromFile(shot);
    ASSERT_TRUE(image);
    // Converts the picture view's bounds to window coordinates, then samples at fraction `across`
    // of its width and at mid-height. Doubling converts points to screenshot pixels; a frame at x
    // = 10 and 52 wide gives column (10 + 13) × 2 = 46 for across 0.25.
    auto pixelIn = [&](std::size_t row, double across) {
        auto cell =
            std::dynamic_pointer_cast<FindTavrinTableViewCell>(table->cellForRowAtIndexPath({row, 0}));
        EXPECT_EQ(cell->profileView()->frame().size, FindTavrinTableViewCell::PictureSize)
            << "as the row's interface file lays it out";
        auto frame = cell->profileView()->convertRectToView(cell->profileView()->bounds(), nullptr);
        return image->pixelAt(static_cast<int>((frame.x() + frame.width() * across) * 2),
                              static_cast<int>((frame.y() + frame.height() / 2) * 2));
    };
    // The empty picture must be exactly this opaque grey.
    EXPECT_EQ(pixelIn(0, 0.5), (graphics::Image::Pixel{216, 216, 216, 255})) << "light grey, no picture";
    // The quarter and three-quarter points fall well inside each half. A tolerance of 3 allows for
    // drift from scaling; green is not checked.
    auto warm = pixelIn(1, 0.25), cool = pixelIn(1, 0.75);
    EXPECT_NEAR(warm.red, TestPictures::Warm[0], 3);
    EXPECT_NEAR(warm.blue, TestPictures::Warm[2], 3);
    EXPECT_NEAR(cool.red, TestPictures::Cool[0], 3);
    EXPECT_NEAR(cool.blue, TestPictures::Cool[2], 3);
}

TEST(FindScreenPicturesTest, PicturesThatWouldCostTooMuchWorkAreRefusedAndOrdinaryOnesShow) {
    using Coding = TestPictures::JpegCoding;
    // `shown` says whether the picture is expected to decode and appear on the row.
    struct Classmate {
        const char* name;
        TestPictures::Data picture;
        bool shown;
    };
    // Each within 4,096 pixels a side; nearest first, as the rows of the first band list them.
    std::vector<Classmate> classmates{
        {"Ann", TestPictures::photoLikePng(), true},
        {"Bea", TestPictures::paddedPng(TestPictures::pngHeaderClaiming(4096, 4096, 16, 6), 1'000'000),
         false},
        {"Cal", TestPictures::photoLikeJpeg(750, 750), true},
        {"Dan", TestPictures::jpegRefiningFullBand(4096, 256, Coding::Huffman), false},
        {"Eve", TestPictures::photoLikeJpeg(4000, 3000), true},
        {"Fay", TestPictures::jpegRefiningFullBand(2048, 256, Coding::Arithmetic), false},
        {"Gus", TestPictures::flatOneBitPng(2048, 2048), false},
    };
    FindScreenFixture find;
    for (std::size_t i = 0; i < classmates.size(); ++i) {
        const auto& classmate = classmates[i];
        // Positions step 50 m east per classmate (50, 100, … 350 m), all inside the first band and
        // in list order. Row i is therefore classmates[i]. Each picture is copied, not moved,
        // because the list is read again below.
        find.addStudentWithValues(
            classmate.name,
            {{UserKeys::firstName, classmate.name},
             {UserKeys::lastName, "Reed"},
             {UserKeys::locationName, "Quad"},
             {UserKeys::latitude, FindScreenFixture::Here.latitude},
             {UserKeys::longitude, FindScreenFixture::eastOfHere(50.0 * (i + 1)).longitude},
             {UserKeys::activeClasses, Bio},
             {UserKeys::statuses, std::vector<std::string>{"lab"}},
             {UserKeys::profilePicture, backend::File::create("image.png", classmate.picture)}});
    }
    find.launch();
    foundation::LogCapture log;
    auto screen = find.open(Bio, 0);

    auto table = screen->tableView();
    auto shot = find.app().device().folder() / "find-work.png";
    std::shared_ptr<graphics::Image> image;
    // Every scroll is followed by a new screenshot, so the pixels read match the current scroll
    // position.
    auto takeShot = [&] {
        find.driver().screenshot(shot.string());
        image = graphics::Image::fromFile(shot);
    };
    takeShot();
    const auto& users = screen->visibleUsers();
    ASSERT_EQ(users.size(), classmates.size());
    for (std::size_t row = 0; row < classmates.size(); ++row) {
        const auto& classmate = classmates[row];
        SCOPED_TRACE(classmate.name);
        // The rows below the screen's edge come up as a student scrolls to them.
        auto pictureFrame = [&]() -> std::optional<graphics::Rect> {
            auto cell =
                std::dynamic_pointer_cast<FindTavrinTableViewCell>(table->cellForRowAtIndexPath({row, 0}));
            if (!cell)
                return std::nullopt;
            auto frame = cell->profileView()->convertRectToView(cell->profileView()->bounds(), nullptr);
            auto shown = table->convertRectToView(table->bounds(), nullptr);
            if (frame.y() < shown.y() || frame.y() + frame.height() > shown.y() + shown.height())
                return std::nullopt;
            return frame;
        };
        // At most three upward swipes per row, each followed by a new screenshot.
        for (int swipes = 0; swipes < 3 && !pictureFrame(); ++swipes) {
            find.driver().swipe(ui::SwipeDirection::Up);
            takeShot();
        }
        find.driver().expect(std::string(classmate.name) + " R. @ Quad");
        EXPECT_TRUE(users[row]->name().starts_with(classmate.name)) << users[row]->name();
        EXPECT_EQ(users[row]->image() != nullptr, classmate.shown);
        EXPECT_EQ(users[row]->imageDownloaded(), classmate.shown) << "a refused picture is a failed fetch";
        auto frame = pictureFrame();
        ASSERT_TRUE(frame && image);
        // A quarter down the circle: the last row's foot lies under the tab bar.
        auto inside = image->pixelAt(static_cast<int>((frame->x() + frame->width() / 2) * 2),
                                     static_cast<int>((frame->y() + frame->height() / 4) * 2));
        // For a shown picture the sampled pixel must not be the empty grey; for a refused one it
        // must be.
        EXPECT_EQ(inside == (graphics::Image::Pixel{216, 216, 216, 255}), !classmate.shown)
            << "light grey where there is no picture ";
    }
    // One line each, with the reason.
    auto lines = log.lines();
    // Four lines start with "Image: ", one for each of the four refused pictures (Bea, Dan, Fay,
    // Gus) and none for the three shown.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("Image: "); }),
              4);
}

} // namespace
