/*
 * Checks device::Renderer by building view trees in a 375×667 window, rendering them at scale 2
 * into an Image, and reading the pixels back at positions given in points. The helpers turn Colors
 * into the byte pixels the renderer produces, and they count dark text pixels inside and outside a
 * rect to show that text stays within its frame. The fixture installs a manual main run loop, so
 * render times and animations are set by the tests themselves. The last test takes the screenshot
 * path through the running sample app's driver instead of rendering directly.
 */
#include "device/Renderer.h"
#include "SampleApp.h"
#include "device/DriverError.h"
#include "foundation/RunLoop.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "graphics/TextLayout.h"
#include "support/DeviceFixture.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/InterfaceLoader.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextAttributes.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

using graphics::Color;
using graphics::Image;
using graphics::Rect;

namespace {

// Every render here uses scale 2, so the 375×667-point window becomes a 750×1334-pixel image.
constexpr double kScale = 2;

Image::Pixel pixel(Color color) {
    auto byte = [](double component) {
        // Rounds each 0..1 component to a byte, so 0.5 gives 127.5, which lround makes 128.
        return static_cast<std::uint8_t>(std::lround(component * 255));
    };
    return {byte(color.red), byte(color.green), byte(color.blue), byte(color.alpha)};
}

// The colour at a point given in points.
Image::Pixel at(const Image& image, double x, double y) {
    // Truncates to the pixel: 4.5 points times 2 gives pixel 9, and 4.25 points also gives pixel
    // 8.
    return image.pixelAt(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
}

bool isDark(Image::Pixel p) {
    // All three channels under 100 counts as text ink; white and light greys never qualify.
    return p.red < 100 && p.green < 100 && p.blue < 100;
}

// Dark pixels inside and outside a rect given in points.
std::pair<int, int> darkPixelsInsideAndOutside(const Image& image, const Rect& rect, const Rect& area) {
    int inside = 0, outside = 0;
    // Walks every pixel of `area` and maps each back to points for the containment test, so pixel
    // 41 is tested as 20.5.
    for (int y = static_cast<int>(area.minY() * kScale); y < area.maxY() * kScale; ++y)
        for (int x = static_cast<int>(area.minX() * kScale); x < area.maxX() * kScale; ++x) {
            if (!isDark(image.pixelAt(x, y)))
                continue;
            rect.contains({x / kScale, y / kScale}) ? ++inside : ++outside;
        }
    return {inside, outside};
}

// Serves 3 rows whatever section is asked for, each labelled "Row n", and the header title
// "Classes".
class ThreeRows : public ui::TableViewDataSource {
public:
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&, std::size_t) override {
        return 3;
    }
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                   const ui::IndexPath& indexPath) override {
        auto cell = ui::TableViewCell::create();
        cell->textLabel()->setText("Row " + std::to_string(indexPath.row()));
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(const std::shared_ptr<ui::TableView>&,
                                                                std::size_t) override {
        return "Classes";
    }
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A manual main run loop keeps time and animation progress under the test's control, so
        // render() can be given exact times.
        foundation::RunLoop::installMain(foundation::RunLoop::makeManual());
        window = ui::Window::create({0, 0, 375, 667});
        root = ui::View::create({0, 0, 375, 667});
        root->setBackgroundColor(Color::whiteColor());
        window->addSubview(root);
    }

    // `time` chooses which moment of any recorded animation is drawn; 0 means no particular time
    // given.
    std::shared_ptr<Image> render(double time = 0) { return device::Renderer(kScale).render(*window, time); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
};

} // namespace

TEST_F(RendererTest, SampleScreenHasTheBarInAccentAndTheLabelInsideItsFrame) {
    auto bar = ui::NavigationBar::create({0, 20, 375, 44});
    bar->setBarTintColor(Color::accent());
    bar->setTitleTextAttributes({Color::whiteColor(), std::nullopt});
    bar->pushNavigationItem(ui::NavigationItem::create("My Profile"));
    root->addSubview(bar);
    Rect labelFrame{20, 100, 200, 30};
    auto label = ui::Label::create(labelFrame);
    label->setText("Fiona L.");
    root->addSubview(label);

    auto image = render();
    ASSERT_EQ(image->pixelWidth(), 750);
    ASSERT_EQ(image->pixelHeight(), 1334);
    EXPECT_EQ(image->scale(), 2);
    // (4,4) lies above the bar at y 20, so the status bar area is expected in the accent colour
    // too.
    for (auto [x, y] : {std::pair{4.0, 24.0}, {370.0, 60.0}, {40.0, 42.0}, {4.0, 4.0}})
        EXPECT_EQ(at(*image, x, y), pixel(Color::accent()))
            << "bar (or status bar above it) at " << x << "," << y;
    EXPECT_EQ(at(*image, 4, 70), pixel(Color::whiteColor())) << "below the bar";

    // The white title sits in the middle of the bar.
    int whiteInTitle = 0;
    // Half-point steps at scale 2 visit each pixel of the title area once; over 50 white pixels
    // means title glyphs were drawn.
    for (double x = 140; x < 235; x += 0.5)
        for (double y = 30; y < 54; y += 0.5)
            whiteInTitle += at(*image, x, y) == pixel(Color::whiteColor());
    EXPECT_GT(whiteInTitle, 50);

    // The scan covers y 70 to 170, so any dark pixel of the label outside its 20,100,200,30 frame
    // counts as outside.
    auto [inside, outside] = darkPixelsInsideAndOutside(*image, labelFrame, {0, 70, 375, 100});
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, LongLabelTextIsCutAtTheFrame) {
    Rect frame{20, 200, 120, 24};
    auto label = ui::Label::create(frame);
    label->setText("A very long status that cannot fit on one line of this label at all");
    root->addSubview(label);
    // Text that runs past 120 points must be clipped, so no dark pixel may fall outside the frame.
    auto [inside, outside] = darkPixelsInsideAndOutside(*render(), frame, {0, 150, 375, 150});
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, CornersAreRoundedAndContentClipped) {
    auto circle = ui::View::create({100, 300, 100, 100});
    circle->setBackgroundColor(Color::rgb255(255, 0, 0));
    // A radius of 50 on a 100×100 view makes a full circle centred at (150,350) in root
    // coordinates.
    circle->layer().setCornerRadius(50);
    circle->layer().setMasksToBounds(true);
    circle->layer().setBorderWidth(4);
    circle->layer().setBorderColor(Color::rgb255(0, 255, 0));
    // The child covers 50..250 in root points, well beyond the circle, so anything visible outside
    // the circle would show clipping failed.
    auto inner = ui::View::create({-50, -50, 200, 200});
    inner->setBackgroundColor(Color::rgb255(0, 0, 255));
    circle->addSubview(inner);
    root->addSubview(circle);

    auto image = render();
    EXPECT_EQ(at(*image, 150, 350), pixel(Color::rgb255(0, 0, 255))) << "the child fills the circle";
    // (103,303) lies about 66 points from the centre, past the 50-point radius.
    EXPECT_EQ(at(*image, 103, 303), pixel(Color::whiteColor())) << "the corner is cut away";
    EXPECT_EQ(at(*image, 90, 350), pixel(Color::whiteColor())) << "the child is clipped";
    // One point in from the left edge lies inside the 4-point border, which is drawn above the
    // blue child.
    EXPECT_EQ(at(*image, 101, 350), pixel(Color::rgb255(0, 255, 0))) << "the border lies over the child";
}

TEST_F(RendererTest, AlphaHiddenAndTransformsChangeWhatIsDrawn) {
    auto faded = ui::View::create({0, 100, 50, 50});
    faded->setBackgroundColor(Color::black());
    faded->setAlpha(0.5);
    auto hidden = ui::View::create({60, 100, 50, 50});
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    auto scaled = ui::View::create({120, 100, 100, 100});
    scaled->setBackgroundColor(Color::black());
    scaled->setTransform(graphics::AffineTransform::scale(0.5, 0.5));
    for (const auto& view : {faded, hidden, scaled})
        root->addSubview(view);

    auto image = render();
    // Black at alpha 0.5 over white gives about 127.5 per channel, hence 128 within 2.
    Image::Pixel half = at(*image, 25, 125);
    EXPECT_NEAR(half.red, 128, 2);
    EXPECT_EQ(at(*image, 85, 125), pixel(Color::whiteColor()));
    // Halving the 100×100 view about its centre (170,150) leaves 145..195 by 125..175, so
    // (125,105) is no longer covered.
    EXPECT_EQ(at(*image, 170, 150), pixel(Color::black())) << "scaled about its centre";
    EXPECT_EQ(at(*image, 125, 105), pixel(Color::whiteColor()))
        << "the scaled view no longer reaches its corner";
}

TEST_F(RendererTest, DrawsTheMiddleOfARecordedAnimation) {
    auto box = ui::View::create({0, 300, 50, 50});
    box->setBackgroundColor(Color::black());
    root->addSubview(box);
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::AnimationOptions::CurveLinear,
        [&] {
            box->setFrame({200, 300, 50, 50});
        },
        nullptr);

    double start = foundation::RunLoop::main().now();
    auto before = render(start);
    auto middle = render(start + 0.5);
    // Two seconds is past the 1-second animation, so the box is at its final frame, 200..250.
    auto after = render(start + 2);
    EXPECT_EQ(at(*before, 25, 325), pixel(Color::black()));
    EXPECT_EQ(at(*middle, 25, 325), pixel(Color::whiteColor()));
    EXPECT_EQ(at(*middle, 125, 325), pixel(Color::black())) << "half way at half time";
    EXPECT_EQ(at(*middle, 225, 325), pixel(Color::whiteColor()));
    EXPECT_EQ(at(*after, 225, 325), pixel(Color::black()));
}

TEST_F(RendererTest, TextFieldShowsPlaceholderThenText) {
    Rect frame{20, 400, 200, 30};
    auto field = ui::TextField::create(frame);
    field->setBorderStyle(ui::TextFieldBorderStyle::RoundedRect);
    field->setPlaceholder("Username");
    root->addSubview(field);

    auto empty = render();
    // The placeholder alone yields no dark pixels, yet more than 50 pixels with red under 230 show
    // it was drawn in grey.
    EXPECT_EQ(darkPixelsInsideAndOutside(*empty, frame, frame).first, 0) << "the placeholder is light grey";
    int grey = 0;
    for (double x = frame.minX(); x < frame.maxX(); x += 0.5)
        for (double y = frame.minY(); y < frame.maxY(); y += 0.5)
            grey += at(*empty, x, y).red < 230;
    EXPECT_GT(grey, 50);

    field->setText("fiona");
    EXPECT_GT(darkPixelsInsideAndOutside(*render(), frame, frame).first, 30);
}

// A rounded field keeps a background colour inside its rounded outline, and while it is edited empty
// the caret stands before the placeholder, not over its first letter.
TEST_F(RendererTest, RoundedFieldKeepsItsOutlineAndItsEmptyCaretBeforeThePlaceholder) {
    // A red root shows through wherever the rounded field leaves its rectangular corners
    // uncovered.
    root->setBackgroundColor(Color::rgb255(255, 0, 0));
    Rect frame{20, 400, 200, 30};
    auto field = ui::TextField::create(frame);
    field->setBorderStyle(ui::TextFieldBorderStyle::RoundedRect);
    field->setBackgroundColor(Color::whiteColor());
    field->setPlaceholder("Last Name");
    field->setTintColor(Color::rgb255(0, 0, 255));
    root->addSubview(field);
    // Editing the empty field is what makes the caret appear.
    ASSERT_TRUE(field->becomeFirstResponder());

    auto image = render();
    EXPECT_EQ(at(*image, frame.minX() + 0.5, frame.minY() + 0.5), pixel(Color::rgb255(255, 0, 0)))
        << "the corner outside the rounded border";
    EXPECT_EQ(at(*image, frame.maxX() - 0.5, frame.maxY() - 0.5), pixel(Color::rgb255(255, 0, 0)));

    // Along the middle line, inside the border: the caret's tint, then the placeholder's grey.
    int middle = static_cast<int>(frame.midY() * kScale);
    int lastCaret = -1, firstLetter = -1;
    // Scans the middle pixel row from 1 point inside each edge. Exact tint pixels are the caret.
    // The first grey pixel (red equal to green, red under 235, blue under 255) is the placeholder,
    // which excludes both white and the blue tint.
    for (int x = static_cast<int>((frame.minX() + 1) * kScale); x < (frame.maxX() - 1) * kScale; ++x) {
        auto p = image->pixelAt(x, middle);
        if (p == pixel(field->tintColor()))
            lastCaret = x;
        else if (firstLetter < 0 && p.red < 235 && p.blue < 255 && p.red == p.green)
            firstLetter = x;
    }
    ASSERT_GE(lastCaret, 0) << "no caret drawn";
    ASSERT_GE(firstLetter, 0) << "no placeholder drawn";
    EXPECT_LT(lastCaret, firstLetter);
    EXPECT_GT(lastCaret, (frame.minX() + 1) * kScale) << "the caret stays inside the border";
}

// A text view being edited shows its caret after the text, on the last line.
TEST_F(RendererTest, EditedTextViewShowsItsCaretAfterTheLastLine) {
    Rect frame{20, 300, 200, 80};
    auto textView = ui::TextView::create(frame);
    textView->setText("first line\nlast");
    textView->setTintColor(Color::rgb255(0, 0, 255));
    root->addSubview(textView);
    EXPECT_TRUE(textView->becomeFirstResponder());
    ASSERT_TRUE(textView->isEditing());

    auto image = render();
    // The caret's pixels, then the text's dark pixels on the rows where the caret is.
    double caretTop = 1e9, caretBottom = -1, caretLeft = 1e9, caretRight = -1;
    for (double y = frame.minY(); y < frame.maxY(); y += 0.5)
        for (double x = frame.minX(); x < frame.maxX(); x += 0.5)
            if (at(*image, x, y) == pixel(textView->tintColor())) {
                caretTop = std::min(caretTop, y), caretBottom = std::max(caretBottom, y);
                caretLeft = std::min(caretLeft, x), caretRight = std::max(caretRight, x);
            }
    ASSERT_GE(caretBottom, 0) << "no caret drawn";
    EXPECT_LE(caretRight - caretLeft, 2) << "one caret, two points wide";
    double line = graphics::TextLayout::lineHeight(textView->font());
    // The caret's top must lie below the first line, allowing 8 points above that line and 2
    // points of slack.
    EXPECT_GT(caretTop, frame.minY() + 8 + line - 2) << "on the second line";
    double lastLetter = -1;
    // Only the caret's own rows are searched, so the rightmost dark pixel there ends "last", not
    // "first line".
    for (double y = caretTop; y <= caretBottom; y += 0.5)
        for (double x = frame.minX(); x < frame.maxX(); x += 0.5)
            if (isDark(at(*image, x, y)))
                lastLetter = std::max(lastLetter, x);
    ASSERT_GE(lastLetter, 0) << "no text on the caret's line";
    EXPECT_LT(lastLetter, caretLeft);
    // Less than 3 points between the text's end and the caret.
    EXPECT_LT(caretLeft - lastLetter, 3) << "right after the text";
}

TEST_F(RendererTest, TabBarTintsTheSelectedItem) {
    auto bar = ui::TabBar::create({0, 618, 375, 49});
    bar->setTintColor(Color::accent());
    bar->setItems({ui::TabBarItem::create("Home", Image::filled(50, 50, Color::black(), 2)),
                   ui::TabBarItem::create("Messages", Image::filled(50, 50, Color::black(), 2))});
    bar->setSelectedIndex(0);
    root->addSubview(bar);

    auto image = render();
    // With two items each taking half the width, the icons are centred at 375/4 and 3×375/4; the
    // icon row is sampled 16 points below the bar's top.
    double iconY = 618 + 4 + 12;
    EXPECT_EQ(at(*image, 375.0 / 4, iconY), pixel(Color::accent()));
    EXPECT_EQ(at(*image, 375.0 * 3 / 4, iconY), pixel(Color::midGrey()));
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheScreen) {
    auto path = std::filesystem::temp_directory_path() /
                ("tavrin-shot-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".png");
    ASSERT_TRUE(device::Renderer(kScale).writePng(*window, path));
    auto image = Image::fromFile(path);
    // Removed before the assertions, so the file is deleted even when they fail.
    std::filesystem::remove(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelAt(100, 400), pixel(Color::whiteColor()));
    // A folder that does not exist makes writePng return false rather than throw.
    EXPECT_FALSE(device::Renderer(kScale).writePng(*window, "/nonexistent-folder/shot.png"));
}

TEST_F(RendererTest, TableRowsHaveSeparatorsHeadersAndSelection) {
    auto rows = std::make_shared<ThreeRows>();
    auto table = ui::TableView::create({0, 100, 375, 300});
    table->setDataSource(rows);
    root->addSubview(table);
    table->layoutIfNeeded();
    // Selecting row 1 without animation lets the render show the selection immediately.
    table->selectRowAtIndexPathAnimatedScrollPosition(ui::IndexPath(1, 0), false,
                                                      ui::TableViewScrollPosition::None);

    auto image = render();
    // Table rects are in table coordinates; the offset of 100 moves them into root coordinates,
    // which match the window's.
    Rect header = table->rectForHeaderInSection(0).offsetBy(0, 100);
    Rect first = table->rectForRowAtIndexPath(ui::IndexPath(0, 0)).offsetBy(0, 100);
    Rect second = table->rectForRowAtIndexPath(ui::IndexPath(1, 0)).offsetBy(0, 100);
    ASSERT_GT(header.height(), 0);
    EXPECT_EQ(at(*image, 300, header.midY()), pixel(Color::rgb255(247, 247, 247))) << "header band";
    EXPECT_GT(darkPixelsInsideAndOutside(*image, header, header).first, 20) << "header title";
    EXPECT_EQ(at(*image, 300, first.midY()), pixel(Color::whiteColor()));
    EXPECT_EQ(at(*image, 300, second.midY()), pixel(Color::rgb255(217, 217, 217))) << "selected row";
    // maxY minus 0.25 points lands on the last pixel row of the first row, where the separator is
    // drawn.
    EXPECT_EQ(at(*image, 300, first.maxY() - 0.25), pixel(Color::rgb255(200, 199, 204))) << "separator";
    EXPECT_EQ(at(*image, 5, first.maxY() - 0.25), pixel(Color::whiteColor()))
        << "separator starts at the inset";
    EXPECT_GT(darkPixelsInsideAndOutside(*image, first, first).first, 20) << "row text";
}

TEST_F(RendererTest, ActionSheetLiesOverADimmedScreen) {
    // Without the root view, the controller's view is the only content under the sheet.
    root->removeFromSuperview();
    auto controller = ui::ViewController::create();
    controller->view()->setBackgroundColor(Color::whiteColor());
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    foundation::RunLoop::main().runUntilIdle();
    auto sheet = ui::AlertController::create("Are you sure you want to log out?", "",
                                             ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(ui::AlertAction::create("Yes, Log Out", ui::AlertActionStyle::Default));
    sheet->addAction(ui::AlertAction::create("Cancel", ui::AlertActionStyle::Default));
    sheet->view()->setTintColor(Color::accent());
    controller->presentViewControllerAnimatedCompletion(sheet, false, nullptr);
    foundation::RunLoop::main().runUntilIdle();

    // Ten seconds ahead so any presentation transition is drawn at its end.
    auto image = render(foundation::RunLoop::main().now() + 10);
    Image::Pixel dimmed = at(*image, 5, 300);
    // White under 40% black is 255 × 0.6 = 153.
    EXPECT_NEAR(dimmed.red, 153, 2) << "white under 40% black";
    int accent = 0;
    for (double y = 400; y < 667; y += 0.5)
        for (double x = 0; x < 375; x += 0.5)
            accent += at(*image, x, y) == pixel(Color::accent());
    EXPECT_GT(accent, 30) << "the actions' titles in the tint, at the bottom";
}

TEST(RendererDriverTest, ShotSavesTheRunningApplicationsScreen) {
    const auto interfaces = std::filesystem::path(__FILE__).parent_path() / "interface";
    DeviceFixture fixture;
    registerSampleApp();
    ui::InterfaceLoader::addSearchFolder(interfaces);
    fixture.device().launch("SampleAppDelegate");
    auto path = fixture.folder() / "shot.png";

    // The driver's screenshot must match a direct scale-2 render of the same window at the sampled
    // pixels.
    fixture.driver().screenshot(path.string());
    auto shot = Image::fromFile(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 750);
    EXPECT_EQ(shot->pixelHeight(), 1334);
    auto expected = device::Renderer(2).render(*fixture.device().window());
    EXPECT_EQ(shot->pixelAt(375, 40), expected->pixelAt(375, 40));
    EXPECT_EQ(shot->pixelAt(375, 1300), expected->pixelAt(375, 1300));
    // A missing folder surfaces through the driver as DriverError, while Renderer::writePng only
    // returns false.
    EXPECT_THROW(fixture.driver().screenshot((fixture.folder() / "missing" / "shot.png").string()),
                 device::DriverError);
    ui::InterfaceLoader::removeSearchFolder(interfaces);
}
