// The stand-alone compose screen, presented from the Home tab over a find screen, as a presenter would
// show it: first with a delegate that only records what it is handed, then with the find screen itself.

#include "FindScreenFixture.h"
#include "support/CaretLine.h"

#include "home/FindTavrinsViewController.h"
#include "messaging/MessageData.h"
#include "messaging/MessageRecord.h"
#include "messaging/MessagesViewController.h"
#include "messaging/SendAMessageViewController.h"
#include "messaging/SendAMessageViewControllerDelegate.h"
#include "model/User.h"
#include "shell/AppDelegate.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvModalNavigationController.h"
#include "shell/tvTabBarController.h"
#include "widgets/MultiLineFieldTextView.h"

#include "backend/Object.h"
#include "graphics/Color.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down each hand-over, and whether the input was still being edited at that moment.
class RecordingComposeDelegate : public SendAMessageViewControllerDelegate {
public:
    struct HandOver {
        std::shared_ptr<SendAMessageViewController> screen;
        std::shared_ptr<User> user;
        std::string message;
        bool inputWasEditing;
    };
    std::vector<HandOver> handOvers;

    void sendAMessageViewControllerDidContactUserWithMessage(
        const std::shared_ptr<SendAMessageViewController>& controller, const std::shared_ptr<User>& user,
        const std::string& message) override {
        handOvers.push_back({controller, user, message, controller->messageTextView()->isFirstResponder()});
    }
};

// Each test starts from a launched app whose find screen, opened for ART 101, lists exactly one
// student, Ana, and she is the recipient of every compose screen the test presents.
class SendAMessageScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        find.addStudent("ana", "Ana", "Kovac", "Library", FindScreenFixture::eastOfHere(100), {"ART 101"},
                        {"sketching"});
        find.launch();
        findScreen = find.open({"ART 101"}, 0);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an unset
        // recipient.
        ASSERT_EQ(findScreen->userData().size(), 1u);
        // With the size just checked to be 1, front() is Ana's User, the same object the delegate
        // later receives.
        recipient = findScreen->userData().front();
    }

    // Wraps the compose screen in a modal navigation shell whose own delegate is always the find
    // screen, whatever compose delegate is passed, then presents it from the Home tab's shell.
    std::shared_ptr<SendAMessageViewController>
    present(const std::shared_ptr<SendAMessageViewControllerDelegate>& delegate) {
        auto screen = SendAMessageViewController::createWithDelegateUserToContact(delegate, recipient);
        auto shell = tvModalNavigationController::createWithRootViewControllerWithDelegate(
            screen, findScreen->sharedAs<tvModalNavigationControllerDelegate>());
        find.homeShell()->presentViewControllerAnimatedCompletion(shell, true, nullptr);
        // Settling lets the animated presentation finish before the caller taps or types on the
        // returned screen.
        find.settle();
        return screen;
    }

    // A tap on an empty spot of the form: its left margin, at the top of what the scroll view shows.
    void tapForm(const SendAMessageViewController& screen) {
        auto scroll = screen.scrollView();
        // The point is in the scroll view's content coordinates, 8 from the left and 8 below the
        // top of the visible area; converting to the nullptr view gives window coordinates for
        // sendTap. At a content offset of 60 it is (8, 68).
        auto point = scroll->convertPointToView({8, scroll->contentOffset().y + 8}, nullptr);
        find.app().appDelegate()->window()->sendTap(point);
        find.settle();
    }

    // Tests compare this with nullptr to check that editing ended.
    std::shared_ptr<ui::Responder> firstResponder() {
        return find.app().appDelegate()->window()->firstResponder();
    }

    FindScreenFixture find;
    std::shared_ptr<FindTavrinsViewController> findScreen;
    std::shared_ptr<User> recipient;
    // gtest builds a new fixture for each test, so every test starts with an empty recorder.
    std::shared_ptr<RecordingComposeDelegate> recorder = std::make_shared<RecordingComposeDelegate>();
};

// The button follows whether the text is empty, not how it got there.
TEST_F(SendAMessageScreenTest, TheStripAndTheButtonFollowTheText) {
    auto screen = present(recorder);
    // The prompt uses the first name and the last initial.
    find.driver().expect("Enter your message to Ana K.");
    EXPECT_EQ(screen->messageTextView()->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(screen->title(), "");

    // Each step's edit acts on the text left by the steps before, so the text runs "", "h", "h ",
    // "h", "" and the button is enabled exactly when it is not empty.
    struct Step {
        const char* name;
        void (*edit)(device::Driver&);
        bool enabled;
    };
    const std::vector<Step> steps{
        {"at load", [](device::Driver&) {}, false},
        {"one character", [](device::Driver& driver) { driver.type("h"); }, true},
        {"a space more", [](device::Driver& driver) { driver.type(" "); }, true},
        {"one deleted", [](device::Driver& driver) { driver.backspace(); }, true},
        {"all deleted", [](device::Driver& driver) { driver.backspace(); }, false},
    };
    // Focusing once before the loop lets type and backspace reach the input; the "at load" step
    // checks the state before any edit.
    find.driver().tap("#messageTextView");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit(find.driver());
        // The backdrop view's colour switches together with the enabled flag: accent when enabled,
        // light grey when not.
        EXPECT_EQ(screen->buttonView()->backgroundColor(),
                  step.enabled ? graphics::Color::accent() : graphics::Color::lightGrey());
        EXPECT_EQ(screen->button()->isEnabled(), step.enabled);
    }
    // A disabled button sends nothing.
    find.driver().tap("Send");
    // A send would show an alert, as the later tests show, so no alert means no send.
    EXPECT_FALSE(find.driver().hasAlert());
}

TEST_F(SendAMessageScreenTest, TheReturnKeyEndsEditingAndPastedLineBreaksStay) {
    auto screen = present(recorder);
    find.driver().tap("#messageTextView");
    find.driver().type("see you");
    find.driver().pressReturn();
    EXPECT_EQ(screen->messageTextView()->text(), "see you");
    // Return ends editing, with no first responder left, and adds no line break to "see you".
    EXPECT_EQ(firstResponder(), nullptr);

    find.driver().tap("#messageTextView");
    // insertText does not go through the Return key, so the line breaks it brings stay in the
    // text.
    screen->messageTextView()->insertText("\nat 5\n");
    find.settle();
    EXPECT_EQ(screen->messageTextView()->text(), "see you\nat 5\n");
}

TEST_F(SendAMessageScreenTest, ALongMessageKeepsTheLineBeingTypedInViewAndIsHandedOverWhole) {
    auto screen = present(recorder);
    auto input = screen->messageTextView();
    find.driver().tap("#messageTextView");
    std::string text;
    for (int sentence = 1; sentence <= 10; ++sentence)
        text += "Sentence " + std::to_string(sentence) + " of a long note about the lab report. ";
    find.driver().type(text);
    // The input has scrolled its own content, and caretLineIsShown checks that the line holding
    // the caret lies in the visible part.
    EXPECT_GT(input->contentOffset().y, 0);
    EXPECT_TRUE(caretLineIsShown(*input));

    find.driver().tap("Send");
    find.driver().tapAlertAction("OK");
    ASSERT_EQ(recorder->handOvers.size(), 1u);
    // Scrolling only changes what is shown; the recorder gets every character typed.
    EXPECT_EQ(recorder->handOvers.front().message, text) << "only what is shown scrolls";
}

TEST_F(SendAMessageScreenTest, TheFormShrinksForTheKeyboardWhileTallerThan300) {
    struct Case {
        double height;
        std::vector<double> afterEachEditing;
    };
    // Each time editing starts while the height is above 300, the form loses 216, and Return does
    // not give it back. 500 gives 284 and then stays there. 700 gives 484, then 268. 568 gives
    // 352, then 136, then 136 again.
    for (const auto& c : std::vector<Case>{{500, {284, 284}}, {700, {484, 268}}, {568, {352, 136, 136}}}) {
        SCOPED_TRACE(c.height);
        auto screen = present(recorder);
        auto scroll = screen->scrollView();
        auto frame = scroll->frame();
        // Forcing the height gives each case a known start, while the origin is kept and checked
        // below to stay put.
        scroll->setFrame({frame.origin, {frame.width(), c.height}});
        // Before any editing the saved offset is the top.
        scroll->setContentOffset({0, 20});
        // A tap on the form before any editing still scrolls back to the top, dropping the 20 set
        // above.
        tapForm(*screen);
        EXPECT_EQ(firstResponder(), nullptr);
        EXPECT_EQ(scroll->contentOffset().y, 0);
        // Focus, check, then Return. The frame is not restored in between, so the losses add up
        // from one editing to the next.
        for (double expected : c.afterEachEditing) {
            find.driver().tap("#messageTextView");
            EXPECT_EQ(scroll->frame().height(), expected);
            EXPECT_EQ(scroll->frame().origin, frame.origin);
            find.driver().pressReturn();
        }
        // Closing dismisses this screen, so the next case presents a fresh one over the same find
        // screen.
        find.driver().tap("Close");
    }
}

TEST_F(SendAMessageScreenTest, ATapOnTheFormHidesTheKeyboardAndScrollsBack) {
    auto screen = present(recorder);
    auto scroll = screen->scrollView();
    scroll->setContentOffset({0, 25});
    find.driver().tap("#messageTextView");
    // The offset is saved when editing begins, 25 here, and a later tap on the form returns to it,
    // not to the top.
    EXPECT_EQ(screen->scrollViewStartOffset().y, 25);
    scroll->setContentOffset({0, 60});
    tapForm(*screen);
    EXPECT_EQ(firstResponder(), nullptr);
    EXPECT_EQ(scroll->contentOffset().y, 25);
}

TEST_F(SendAMessageScreenTest, OkHandsTheMessageOverOnceAfterResigning) {
    auto screen = present(recorder);
    find.driver().tap("#messageTextView");
    find.driver().type("Want to compare answers?");
    // The button acts inside the scroll view, whose tap recogniser would otherwise take the tap.
    find.driver().tap("Send");
    ASSERT_TRUE(find.driver().hasAlert());
    EXPECT_EQ(find.driver().alertTitle(), "Your message has been sent.");
    EXPECT_EQ(find.driver().alertMessage(), "");
    EXPECT_EQ(find.driver().alertActions(), std::vector<std::string>{"OK"});
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(
        find.app().appDelegate()->window()->presentedViewControllers().back());
    // The alert's own view carries the accent tint.
    EXPECT_EQ(alert->view()->ownTintColor(), graphics::Color::accent());
    // Nothing leaves the screen before "OK".
    EXPECT_TRUE(recorder->handOvers.empty());

    find.driver().tapAlertAction("OK");
    ASSERT_EQ(recorder->handOvers.size(), 1u);
    const auto& handOver = recorder->handOvers.front();
    EXPECT_EQ(handOver.screen, screen);
    EXPECT_EQ(handOver.user, recipient);
    EXPECT_EQ(handOver.message, "Want to compare answers?");
    // The input had already stopped being the first responder when the delegate was called.
    EXPECT_FALSE(handOver.inputWasEditing);

    // The screen stays until its presenter takes it away; a second send hands the message over again.
    find.driver().tap("Send");
    find.driver().tapAlertAction("OK");
    EXPECT_EQ(recorder->handOvers.size(), 2u);
}

TEST_F(SendAMessageScreenTest, WithTheFindScreenAsDelegateOkStoresTheMessageAndListsTheRecipient) {
    // Here the find screen is both the shell's delegate and the compose delegate, and the test
    // expects nothing to remain presented on the Home shell after OK.
    present(findScreen->sharedAs<SendAMessageViewControllerDelegate>());
    find.driver().tap("#messageTextView");
    find.driver().type("Library at 6?");
    find.driver().tap("Send");
    find.driver().tapAlertAction("OK");

    // The compose screen is gone and the find screen shows again.
    EXPECT_FALSE(find.driver().hasAlert());
    EXPECT_EQ(find.homeShell()->presentedViewController(), nullptr);
    EXPECT_EQ(find.topFindScreen(), findScreen);
    find.driver().expect("Ana K.");

    // The stored record names the recipient by the id given to addStudent, "ana", not by the shown
    // name.
    auto stored = find.app().backend().find(MessageRecord::allMessagesQuery(FindScreenFixture::Me));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front()->stringForKey("text"), "Library at 6?");
    EXPECT_EQ(stored->front()->stringForKey("recipient"), "ana");

    auto messages = find.app().appDelegate()->tabBarController()->messagesController()->mvc();
    ASSERT_FALSE(messages->messageData()->contactedUsers().empty());
    // The Messages tab's data lists the very User object that was presented as recipient.
    EXPECT_EQ(messages->messageData()->contactedUsers().front(), recipient);
    find.driver().selectTab("Messages");
    find.driver().expect("Library at 6?");
}

TEST_F(SendAMessageScreenTest, WithTheFindScreenAsDelegateARefusedMessageIsNotListed) {
    present(findScreen->sharedAs<SendAMessageViewControllerDelegate>());
    // Only the next save is refused. The screen still returns to the find screen, but nothing is
    // stored and the Messages tab shows neither Ana nor the text.
    find.app().backend().faults().refuseNextSave();
    find.driver().tap("#messageTextView");
    find.driver().type("Library at 6?");
    find.driver().tap("Send");
    find.driver().tapAlertAction("OK");
    EXPECT_EQ(find.topFindScreen(), findScreen);

    auto stored = find.app().backend().find(MessageRecord::allMessagesQuery(FindScreenFixture::Me));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->empty());
    find.driver().selectTab("Messages");
    EXPECT_FALSE(find.driver().isVisible("Ana K."));
    EXPECT_FALSE(find.driver().isVisible("Library at 6?"));
}

TEST_F(SendAMessageScreenTest, WithoutADelegateOkHandsToNoOne) {
    auto delegate = std::make_shared<RecordingComposeDelegate>();
    auto screen = present(delegate);
    // This drops the test's only pointer to the delegate. After OK the alert closes, and the
    // compose screen stays presented as the shell's first child.
    delegate.reset();
    find.driver().tap("#messageTextView");
    find.driver().type("hi");
    find.driver().tap("Send");
    find.driver().tapAlertAction("OK");
    EXPECT_FALSE(find.driver().hasAlert());
    EXPECT_EQ(find.homeShell()->presentedViewController()->childViewControllers().front(), screen);
}

} // namespace
