/*
 * Tests text entry on TextView and TextField. User edits made through insertText, deleteBackward
 * and pressReturn go through the view's delegate, which may refuse them; an accepted edit calls
 * textViewDidChange and posts TextDidChangeNotification, while setText does neither. The ranges
 * handed to the delegate are measured in UTF-16 units. Further tests check that an edited view
 * scrolls to keep its caret line shown, that a class-wide tint reaches instances made later, that
 * a secure field shows only bullets, and that sizeThatFits follows the widest line plus insets and
 * padding.
 */
#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "graphics/TextLayout.h"
#include "support/CaretLine.h"
#include "support/DeviceFixture.h"
#include "support/HostApplication.h"
#include "ui/Appearance.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// A text-view delegate that limits the length like a status field and ends editing on return.
class StatusDelegate : public foundation::Object, public ui::TextViewDelegate {
public:
    std::vector<std::pair<ui::TextRange, std::string>> asked;
    int changes = 0;

    // Records every question. A newline is refused and ends editing instead. Any other edit is
    // allowed only if the UTF-16 length after the replacement stays under 6. For example, "abcde"
    // plus "f" is 5 + 1 - 0 = 6 and is refused, while "XY" over the selection {1, 2} is 5 + 2 - 2
    // = 5 and is allowed.
    bool textViewShouldChangeTextInRangeReplacementText(const std::shared_ptr<ui::TextView>& view,
                                                        ui::TextRange range,
                                                        const std::string& text) override {
        asked.emplace_back(range, text);
        if (text == "\n") {
            view->resignFirstResponder();
            return false;
        }
        auto length =
            foundation::Text::utf16Length(view->text()) + foundation::Text::utf16Length(text) - range.length;
        return length < 6;
    }
    void textViewDidChange(const std::shared_ptr<ui::TextView>&) override { ++changes; }
};

class TextInputTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::TextView> textView = ui::TextView::create({20, 100, 300, 60});
    std::shared_ptr<StatusDelegate> delegate = std::make_shared<StatusDelegate>();
    std::shared_ptr<foundation::Object> observer = std::make_shared<foundation::Object>();
    int notifications = 0;

    // The delegate, window and observer are all in place before the view becomes first responder,
    // so every edit a test makes is asked about and counted.
    void SetUp() override {
        textView->setDelegate(delegate);
        screen->view()->addSubview(textView);
        fixture.showWindow(screen);
        foundation::NotificationCenter::defaultCenter().addObserver(
            observer, ui::TextView::TextDidChangeNotification, [this](const auto&) { ++notifications; },
            textView);
        textView->becomeFirstResponder();
    }
};

TEST_F(TextInputTest, UserEditsGoThroughTheDelegateAndPostTheNotification) {
    EXPECT_TRUE(textView->insertText("a"));
    EXPECT_TRUE(textView->insertText("é"));
    EXPECT_EQ(textView->text(), "aé");
    // "é" is a single UTF-16 unit, so the second insert is asked at offset 1, replacing nothing.
    EXPECT_EQ(delegate->asked[1].first, (ui::TextRange{1, 0}));
    EXPECT_EQ(delegate->changes, 2);
    EXPECT_EQ(notifications, 2);
    EXPECT_TRUE(textView->deleteBackward());
    EXPECT_EQ(textView->text(), "a");
    // Deleting backward reaches the delegate as a replacement of the last unit, at range {1, 1}.
    EXPECT_EQ(delegate->asked.back().first, (ui::TextRange{1, 1}));
    EXPECT_EQ(notifications, 3);
}

TEST_F(TextInputTest, ARefusedChangeLeavesEverythingAsItWas) {
    textView->insertText("abcde");
    int before = notifications;
    EXPECT_FALSE(textView->insertText("f"));
    EXPECT_EQ(textView->text(), "abcde");
    EXPECT_EQ(notifications, before);
    // Replacing a selection counts the length after the replacement.
    textView->setSelectedRange({1, 2});
    EXPECT_TRUE(textView->insertText("XY"));
    EXPECT_EQ(textView->text(), "aXYde");
}

TEST_F(TextInputTest, ReturnIsANewlineTypedThroughTheDelegate) {
    textView->insertText("ok");
    // Return reaches the delegate as a "\n" replacement, which the delegate refuses after
    // resigning, so the text stays "ok".
    textView->pressReturn();
    EXPECT_EQ(delegate->asked.back().second, "\n");
    EXPECT_EQ(textView->text(), "ok");
    EXPECT_FALSE(textView->isFirstResponder());
}

TEST_F(TextInputTest, SettingTheTextInCodeNeitherAsksNorNotifies) {
    textView->setText("programmatic");
    EXPECT_TRUE(delegate->asked.empty());
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(delegate->changes, 0);
}

TEST_F(TextInputTest, SurrogatePairsCountAsTwoUnitsAndDeleteWhole) {
    textView->insertText("a");
    textView->insertText("😀");
    // The emoji is a surrogate pair, so it is asked at {1, 0}, and deleting it asks for both units
    // at {1, 2}.
    EXPECT_EQ(delegate->asked.back().first, (ui::TextRange{1, 0}));
    textView->deleteBackward();
    EXPECT_EQ(delegate->asked.back().first, (ui::TextRange{1, 2}));
    EXPECT_EQ(textView->text(), "a");
}

TEST(TextViewScrollingTest, AnEditedTextViewKeepsItsCaretLineInViewAndOnlyWhatIsShownMoves) {
    DeviceFixture fixture;
    auto screen = ui::ViewController::create();
    auto textView = ui::TextView::create({20, 100, 300, 80});
    textView->setAccessibilityIdentifier("note");
    screen->view()->addSubview(textView);
    HostApplication::launch(fixture, screen);
    auto& driver = fixture.driver();
    driver.tap("#note");
    // One caret height serves as the line height: fromTheTop holds when the vertical offset is
    // below it.
    double line = textView->caretRect().height();

    struct Step {
        std::string what;
        std::function<void()> act;
        bool fromTheTop; // the offset stays within a line of the top
    };
    const std::vector<Step> steps{
        {"six lines typed", [&] { driver.type("1\n2\n3\n4\n5\n6"); }, false},
        {"typing on the first line",
         [&] {
             textView->setSelectedRange({0, 0});
             driver.type("0");
         },
         true},
        {"typing at the end again",
         [&] {
             // Offset 12 is the end of the 12-unit text "01\n2\n3\n4\n5\n6".
             textView->setSelectedRange({12, 0});
             driver.type("7");
         },
         false},
        {"the view made taller than its text",
         [&] {
             textView->setFrame({20, 100, 300, 300});
         },
         true},
        {"and short again",
         [&] {
             textView->setFrame({20, 100, 300, 80});
         },
         false},
        {"deleted back to three lines", [&] { driver.backspace(7); }, true},
    };
    // After each step and fixture.settle(), the caret line must be shown, and the offset must be
    // within a line of the top exactly when fromTheTop is set.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        fixture.settle();
        EXPECT_TRUE(caretLineIsShown(*textView));
        EXPECT_EQ(textView->contentOffset().y < line, step.fromTheTop) << textView->contentOffset().y;
    }
    // Seven backspaces remove "\n4\n5\n67" from the end of the 13-unit text, which leaves
    // "01\n2\n3".
    EXPECT_EQ(textView->text(), "01\n2\n3") << "the text is as typed";

    // Editing over, a shorter text set in code shows from its top.
    textView->resignFirstResponder();
    // Editing is ended before the shorter text is set, and the offset is then expected back at 0.
    textView->setText("short");
    EXPECT_EQ(textView->contentOffset().y, 0);
}

TEST(AppearanceTest, ATintSetForAClassReachesInstancesMadeAfterwards) {
    DeviceFixture fixture;
    auto before = ui::TextField::create();
    ui::TextField::appearance().setTintColor(graphics::Color::accent());
    ui::TextView::appearance().setTintColor(graphics::Color::accent());
    EXPECT_EQ(ui::TextField::create()->tintColor(), graphics::Color::accent());
    EXPECT_EQ(ui::TextView::create()->tintColor(), graphics::Color::accent());
    // An instance made before the class tint was set does not pick it up.
    EXPECT_NE(before->tintColor(), graphics::Color::accent());
    // After resetAll, newly made fields no longer get the accent tint.
    ui::Appearance::resetAll();
    EXPECT_NE(ui::TextField::create()->tintColor(), graphics::Color::accent());
}

TEST(TextFieldTest, ReturnAsksShouldReturnAndSecureTextIsNeverShown) {
    DeviceFixture fixture;
    struct Delegate : foundation::Object, ui::TextFieldDelegate {
        int returns = 0;
        bool textFieldShouldReturn(const std::shared_ptr<ui::TextField>&) override {
            ++returns;
            return false;
        }
    };
    auto delegate = std::make_shared<Delegate>();
    auto screen = ui::ViewController::create();
    auto field = ui::TextField::create({0, 100, 200, 30});
    field->setDelegate(delegate);
    field->setSecureTextEntry(true);
    screen->view()->addSubview(field);
    fixture.showWindow(screen);
    field->becomeFirstResponder();
    field->insertText("pw");
    // The delegate returns false, and the text stays "pw" with no newline added.
    field->pressReturn();
    EXPECT_EQ(delegate->returns, 1);
    EXPECT_EQ(field->text(), "pw");
    // The element text is U+2022 bullets, one for each of the two characters in "pw".
    EXPECT_EQ(field->elementText(), "\u2022\u2022");
}

TEST(TextViewTest, SizeThatFitsIsTheTextsWidestLineNotTheWidthOffered) {
    DeviceFixture fixture;
    auto view = ui::TextView::create({0, 0, 300, 40});
    view->setFont(graphics::Font("HelveticaNeue-Light", 14));
    // Insets (none at the sides) and the line padding on each side come around the text.
    const double around = 2 * ui::TextView::LineFragmentPadding;

    view->setText("hi");
    auto shortText = view->sizeThatFits({200, 1e9});
    EXPECT_NEAR(shortText.width, graphics::TextLayout::measure("hi", view->font()).width + around, 0.01);
    EXPECT_LT(shortText.width, 60);
    // The height is one line height plus 16 points.
    EXPECT_NEAR(shortText.height, graphics::TextLayout::lineHeight(view->font()) + 16, 0.01);

    // A text that wraps is as wide as its widest line, within the width offered.
    view->setText("a message long enough to wrap onto a second line of the bubble at least");
    auto wrapped = view->sizeThatFits({200, 1e9});
    EXPECT_LE(wrapped.width, 200);
    // The wrapped text takes the width of its widest line, which must fall between 150 and the 200
    // offered.
    EXPECT_GT(wrapped.width, 150);
    EXPECT_GT(wrapped.height, shortText.height);

    // Wider insets widen the fitted size by as much.
    view->setText("hi");
    view->setTextContainerInset({8, 4, 8, 6});
    // The fitted width grows by 4 + 6 = 10, the second and fourth values of the inset.
    EXPECT_NEAR(view->sizeThatFits({200, 1e9}).width, shortText.width + 10, 0.01);
}

} // namespace
