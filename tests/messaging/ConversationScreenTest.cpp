// The conversation screen through the driver against a real store: sending, the input, the keyboard
// and leaving.

#include "MessagingFixture.h"

#include "messaging/ConversationTableViewCell.h"
#include "messaging/ConversationViewController.h"
#include "messaging/ConversationViewControllerDelegate.h"
#include "messaging/MessageRecord.h"
#include "messaging/MessagesViewController.h"
#include "model/Message.h"
#include "model/User.h"
#include "shell/AppDelegate.h"
#include "shell/tvTabBarController.h"
#include "support/CaretLine.h"
#include "support/ConversationBeganListener.h"

#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

#include <gtest/gtest.h>

namespace {

// Remembers what a conversation screen hands back.
struct RecordingDelegate : foundation::Object, ConversationViewControllerDelegate {
    // Keeps each handed-back thread, one entry per callback, so tests can check both how often the
    // delegate was told and which messages it got.
    void conversationViewControllerDidUpdateConversationWithUser(
        const std::shared_ptr<ConversationViewController>&,
        const std::vector<std::shared_ptr<Message>>& thread, const std::shared_ptr<User>&) override {
        threads.push_back(thread);
    }
    std::vector<std::vector<std::shared_ptr<Message>>> threads;
};

class ConversationScreenTest : public ::testing::Test {
protected:
    // Seeds a student account "ana", which the "gone" partner lacks, then launches and switches to
    // the Messages tab, whose navigation stack open() pushes onto.
    void SetUp() override {
        messaging.addStudent("ana", "Ana");
        messaging.launch();
        messaging.driver().selectTab("Messages");
    }

    // Pushes a conversation with the partner on the Messages stack, as a screen opening it would.
    std::shared_ptr<ConversationViewController> open(const std::shared_ptr<User>& partner,
                                                     std::vector<std::shared_ptr<Message>> thread = {}) {
        auto screen = ConversationViewController::createWithDelegateWithConversationWithUserWithAutoresponse(
            delegate, thread, partner, false);
        // settle() lets the animated push finish so the screen is laid out before a test measures
        // or taps it.
        messaging.messagesShell()->pushViewControllerAnimated(screen, true);
        messaging.settle();
        return screen;
    }
    // Each send goes through the driver as a user would: focus the input by its identifier, type,
    // then tap the button titled Send.
    void send(const std::string& text) {
        messaging.driver().tap("#messageTextView");
        messaging.driver().type(text);
        messaging.driver().tap("Send");
    }
    std::vector<std::shared_ptr<backend::Object>> storedMessages() {
        // Finds every stored message for user "me"; a failed query gives an empty list, so size
        // checks fail as plain mismatches.
        auto found = messaging.app().backend().find(MessageRecord::allMessagesQuery("me"));
        return found.value_or(std::vector<std::shared_ptr<backend::Object>>{});
    }
    double bottomInset(const ConversationViewController& screen) {
        // The thread's bottom content inset and the bar's bottom constraint constant; the keyboard
        // test compares both with ui::Keyboard::Height to see whether the screen treats the
        // keyboard as shown.
        return screen.tableView()->contentInset().bottom;
    }
    double barOffset(const ConversationViewController& screen) {
        return screen.messageViewBottomConstraint()->constant();
    }

    MessagingFixture messaging;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    foundation::LogCapture log;
};

TEST_F(ConversationScreenTest, TheFirstSendAnnouncesTheConversationOnceAndEverySendIsStored) {
    auto ana = MessagingFixture::partner("ana", "Ana K.", {"BIO 180"});
    auto screen = open(ana);
    auto listener = ConversationBeganListener::start();
    auto button = screen->sendButton();
    EXPECT_FALSE(button->isEnabled());
    // An empty input leaves Send disabled with the grey title; typing enables it and switches the
    // title to the accent colour.
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), graphics::Color::rgb255(165, 163, 163));

    messaging.driver().tap("#messageTextView");
    messaging.driver().type("hi");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), graphics::Color::accent());
    messaging.driver().tap("Send");
    // Only the first send is announced; the second send must leave this count at one.
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0], screen->currentConversation().front());
    // A null sender marks a message as the student's own, and this one is the one the listener
    // heard.
    EXPECT_EQ(screen->currentConversation().front()->sender(), nullptr)
        << "the first message is the student's own";
    EXPECT_EQ(screen->messageTextView()->text(), "");
    EXPECT_FALSE(button->isEnabled());

    send("at the library?");
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(MessagingFixture::bubbles(*screen),
              (std::vector<std::string>{"me: hi", "me: at the library?"}));
    auto cell = std::dynamic_pointer_cast<ConversationTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->meImageView()->isHidden());
    EXPECT_TRUE(log.contains("Message saved: hi"));
    EXPECT_TRUE(log.contains("Message saved: at the library?"));

    auto stored = storedMessages();
    ASSERT_EQ(stored.size(), 2u);
    // Both records carry sendingUser and receivingUser because "ana" has an account seeded in
    // SetUp.
    for (const auto& record : stored) {
        EXPECT_EQ(record->stringForKey("sender"), "me");
        EXPECT_EQ(record->stringForKey("recipient"), "ana");
        EXPECT_TRUE(record->objectForKey("sendingUser").has_value());
        EXPECT_TRUE(record->objectForKey("receivingUser").has_value());
    }
    EXPECT_EQ(stored[0]->stringForKey("text"), "hi");
}

TEST_F(ConversationScreenTest, AMessageToAStudentWithoutAnAccountIsStoredWithoutReceivingUser) {
    open(MessagingFixture::partner("gone", "Gone"));
    send("still there?");
    auto stored = storedMessages();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->stringForKey("recipient"), "gone");
    // The recipient name is still stored even though no user object exists to link as
    // receivingUser.
    EXPECT_FALSE(stored[0]->objectForKey("receivingUser").has_value());
}

TEST_F(ConversationScreenTest, ARefusedSaveShowsNotDeliveredAndNeverReachesTheDelegate) {
    auto screen =
        open(MessagingFixture::partner("ana", "Ana"), {Message::createWithUserMessage(nullptr, "old")});
    // Only the next save is refused, so "lost" fails and "kept" is saved normally.
    messaging.app().backend().faults().refuseNextSave();
    send("lost");
    send("kept");
    messaging.driver().expect("Not delivered");
    EXPECT_EQ(MessagingFixture::bubbles(*screen),
              (std::vector<std::string>{"me: old", "me: lost", "me: kept"}));
    // Index 0 is the preloaded "old", so index 1 is "lost" and index 2 is "kept".
    EXPECT_TRUE(screen->isUndelivered(screen->currentConversation()[1]));
    EXPECT_FALSE(screen->isUndelivered(screen->currentConversation()[2]));
    auto cell = std::dynamic_pointer_cast<ConversationTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->deliveryNoteLabel());
    // The undelivered row carries the delivery note label, which makes it taller than the
    // delivered row below it.
    EXPECT_GT(screen->tableView()->rectForRowAtIndexPath({1, 0}).height(),
              screen->tableView()->rectForRowAtIndexPath({2, 0}).height());

    messaging.driver().back();
    ASSERT_EQ(delegate->threads.size(), 1u);
    std::vector<std::string> handed;
    for (const auto& message : delegate->threads[0])
        handed.push_back(message->message());
    // The delegate gets the preloaded message and the delivered send; the undelivered "lost" is
    // left out.
    EXPECT_EQ(handed, (std::vector<std::string>{"old", "kept"}));
}

TEST_F(ConversationScreenTest, TheInputGrowsToNinetyAndShrinksBackAndKeepsItsHeightAfterASend) {
    auto screen =
        open(MessagingFixture::partner("ana", "Ana"),
             {Message::createWithUserMessage(nullptr, "a"), Message::createWithUserMessage(nullptr, "b")});
    auto height = screen->messageTextViewHeightConstraint();
    messaging.driver().tap("#messageTextView");
    messaging.driver().type("x");
    // Baseline one-line height and inset, against which later growth is measured.
    double oneLine = height->constant();
    double insetOneLine = bottomInset(*screen);
    messaging.driver().type("\nsecond line");
    EXPECT_GT(height->constant(), oneLine);
    // Each point the input grows is added one-for-one to the table's bottom inset, so the thread's
    // end stays above the taller bar.
    EXPECT_NEAR(bottomInset(*screen) - insetOneLine, height->constant() - oneLine, 0.001);
    messaging.driver().type("\n3\n4\n5\n6\n7\n8");
    // Eight lines reach the cap, and the height stops at exactly 90.
    EXPECT_EQ(height->constant(), 90);
    // The input grows upwards from the bar's bottom edge.
    messaging.settle();
    auto input = screen->messageTextView()->convertRectToView(screen->messageTextView()->bounds(), nullptr);
    auto bar = screen->messageView()->convertRectToView(screen->messageView()->bounds(), nullptr);
    EXPECT_NEAR(input.height(), 90, 0.001);
    // The input keeps a 6.5 point gap to the bar's bottom edge, so growth pushes its top upwards.
    EXPECT_NEAR(input.maxY(), bar.maxY() - 6.5, 0.001);

    messaging.driver().clear();
    messaging.driver().type("x");
    // Clearing and typing one line again brings the height back to the one-line baseline.
    EXPECT_NEAR(height->constant(), oneLine, 0.001);
    messaging.driver().type("\n\n\n");
    double grown = height->constant();
    EXPECT_GT(grown, oneLine);
    messaging.driver().tap("Send");
    EXPECT_EQ(screen->messageTextView()->text(), "");
    EXPECT_EQ(height->constant(), grown) << "setting the text in code keeps the grown height";
}

TEST_F(ConversationScreenTest, TheBarHoldsItsInputAtEveryHeightAndTheLastBubbleStaysAboveIt) {
    std::vector<std::shared_ptr<Message>> thread;
    // Twelve messages overflow the table, so the last-bubble check covers a thread scrolled to its
    // end.
    for (int i = 0; i < 12; ++i)
        thread.push_back(Message::createWithUserMessage(nullptr, "message " + std::to_string(i)));
    auto screen = open(MessagingFixture::partner("ana", "Ana"), thread);
    auto onScreen = [](const ui::View& view) {
        return view.convertRectToView(view.bounds(), nullptr);
    };
    auto expectTheBarHoldsTheInput = [&](double inputHeight) {
        auto input = onScreen(*screen->messageTextView());
        auto bar = onScreen(*screen->messageView());
        EXPECT_NEAR(input.height(), inputHeight, 0.001);
        EXPECT_NEAR(input.minY() - bar.minY(), 6.5, 0.001) << "the input stands inside the bar";
        EXPECT_NEAR(bar.maxY() - input.maxY(), 6.5, 0.001);
        // 667 minus the keyboard height is the keyboard's top edge in window coordinates, which
        // the bar's bottom must sit on.
        EXPECT_NEAR(bar.maxY(), 667 - ui::Keyboard::Height, 0.001) << "the bar stays on the keyboard";
        auto table = screen->tableView();
        auto lastRow = screen->currentConversation().size() - 1;
        auto last = table->convertRectToView(table->rectForRowAtIndexPath({lastRow, 0}), nullptr);
        EXPECT_NEAR(last.maxY(), bar.minY(), 0.5) << "the last bubble ends where the bar begins";
    };
    messaging.driver().tap("#messageTextView");
    // A focused one-line input is 30 high; with 6.5 above and below, the bar is 43, the figure the
    // keyboard test adds to the keyboard height for the inset.
    expectTheBarHoldsTheInput(30);

    struct Case {
        std::string text;
        bool capped;
    };
    // Growing and shrinking again, in turn.
    for (const auto& [text, capped] : std::vector<Case>{
             {"two\nlines", false}, {"1\n2\n3\n4\n5\n6\n7\n8", true}, {"one", false}, {"1\n2\n3", false}}) {
        SCOPED_TRACE(text);
        messaging.driver().clear();
        messaging.driver().type(text);
        double height = screen->messageTextViewHeightConstraint()->constant();
        // Only the eight-line case may hit the 90 cap; the others must stay below it.
        EXPECT_EQ(height == 90, capped);
        expectTheBarHoldsTheInput(height);
    }
    // After a send the empty input keeps its grown height until the next edit; the bar keeps holding it.
    double grown = screen->messageTextViewHeightConstraint()->constant();
    messaging.driver().tap("Send");
    EXPECT_EQ(screen->messageTextView()->text(), "");
    expectTheBarHoldsTheInput(grown);
}

TEST_F(ConversationScreenTest, TheInputAtItsCapKeepsTheLineBeingTypedInView) {
    auto screen = open(MessagingFixture::partner("ana", "Ana"));
    auto input = screen->messageTextView();
    messaging.driver().tap("#messageTextView");
    const std::string text = "1\n2\n3\n4\n5\n6\n7\n8";
    messaging.driver().type(text);
    EXPECT_EQ(screen->messageTextViewHeightConstraint()->constant(), 90);
    // At the cap the text view scrolls its content so the line being typed stays visible.
    EXPECT_GT(input->contentOffset().y, 0);
    EXPECT_TRUE(caretLineIsShown(*input));
    EXPECT_EQ(input->text(), text) << "only what is shown scrolls";

    // Back under the cap, the whole text shows from its top.
    messaging.driver().backspace(10);
    // backspace(10) removes the five "\nN" pairs, two characters each, leaving three lines under
    // the cap.
    EXPECT_EQ(input->text(), "1\n2\n3");
    EXPECT_EQ(input->contentOffset().y, 0);
    EXPECT_TRUE(caretLineIsShown(*input));

    // The empty input after a send shows its first line, at the height it had.
    messaging.driver().type("\n4\n5\n6\n7");
    messaging.driver().tap("Send");
    EXPECT_EQ(input->contentOffset().y, 0);
    // The cleared input keeps the 90 height it had while showing from its top.
    EXPECT_EQ(input->frame().height(), 90);
}

TEST_F(ConversationScreenTest, TheKeyboardMovesTheInsetsAndTheBarUntilHideKeyboard) {
    auto screen = open(MessagingFixture::partner("ana", "Ana"));
    // With no keyboard the inset is 92, the 43-point bar plus the bar offset of 49.
    EXPECT_EQ(bottomInset(*screen), 92);
    EXPECT_EQ(screen->tableView()->scrollIndicatorInsets().bottom, 92);
    EXPECT_EQ(barOffset(*screen), 49);

    messaging.driver().tap("#messageTextView");
    // With the keyboard up, the inset becomes the keyboard height plus the 43-point bar, and the
    // bar's offset equals the keyboard height.
    EXPECT_EQ(bottomInset(*screen), ui::Keyboard::Height + 43);
    EXPECT_EQ(screen->tableView()->scrollIndicatorInsets().bottom, ui::Keyboard::Height + 43);
    EXPECT_EQ(barOffset(*screen), ui::Keyboard::Height);
    // The bar stands on the keyboard.
    auto bar = screen->messageView()->convertRectToView(screen->messageView()->bounds(), nullptr);
    EXPECT_NEAR(bar.maxY(), 667 - ui::Keyboard::Height, 0.001);

    // A tap on the thread (a bubble included) hides the keyboard and lowers the bar.
    messaging.driver().tap("Ana");
    // Tapping the partner's name first and then the table must still end with the input no longer
    // focused.
    messaging.driver().tap("#tableView");
    EXPECT_FALSE(screen->messageTextView()->isFirstResponder());
    EXPECT_EQ(bottomInset(*screen), 92);
    EXPECT_EQ(barOffset(*screen), 49);

    // Another tab takes the keyboard away without hideKeyboard: the insets return, the bar stays up.
    // The keyboard covers the tab bar: the tab bar controller leaves the tab.
    messaging.driver().tap("#messageTextView");
    // Switching tabs in code takes the keyboard away without the thread-tap path: insets return to
    // 92 while the bar offset stays at the keyboard height.
    messaging.app().appDelegate()->tabBarController()->setSelectedIndex(0);
    messaging.settle();
    EXPECT_EQ(bottomInset(*screen), 92);
    EXPECT_EQ(barOffset(*screen), ui::Keyboard::Height);
    messaging.driver().selectTab("Messages");
    EXPECT_EQ(messaging.topConversation(), screen);
    // A downward swipe on the Send button lowers the bar back to its 49 offset.
    messaging.driver().swipe(ui::SwipeDirection::Down, "Send");
    EXPECT_EQ(barOffset(*screen), 49);
    // Neither the tab switch nor the swipe is a back navigation, so nothing was handed back.
    EXPECT_TRUE(delegate->threads.empty()) << "another tab tells the delegate nothing";
}

TEST_F(ConversationScreenTest, ThreadsOfNoneOrOneMessageAreNotScrolledAndASendAlwaysIs) {
    std::vector<std::shared_ptr<Message>> many;
    for (int i = 0; i < 30; ++i)
        many.push_back(Message::createWithUserMessage(
            i % 2 ? nullptr : MessagingFixture::partner("ana", "Ana"), "message " + std::to_string(i)));
    struct Case {
        std::size_t count;
        bool scrolled;
    };
    for (const auto& [count, scrolled] : std::vector<Case>{{0, false}, {1, false}, {30, true}}) {
        SCOPED_TRACE(count);
        auto screen = open(MessagingFixture::partner("ana", "Ana"),
                           std::vector<std::shared_ptr<Message>>(many.begin(), many.begin() + count));
        // Every case finishes its initial scroll, but only the 30-message thread is scrolled away
        // from the top.
        EXPECT_TRUE(screen->initialScrollDone());
        EXPECT_EQ(screen->tableView()->contentOffset().y > 0, scrolled);
        messaging.driver().back();
    }
    // A thread handed over after the first layout shows from its top; a send then scrolls to the end.
    auto screen = open(MessagingFixture::partner("ana", "Ana"));
    // Loading after the first layout does not scroll, so the thread shows from offset 0.
    screen->setLoadedConversation(many, {});
    screen->reloadTable();
    messaging.settle();
    EXPECT_EQ(screen->tableView()->contentOffset().y, 0);
    send("last");
    auto last = screen->tableView()->rectForRowAtIndexPath({30, 0});
    auto table = screen->tableView();
    // Row 30 is the sent message after 30 loaded ones; its bottom must meet the visible bottom of
    // the table above the inset, within half a point.
    EXPECT_NEAR(table->contentOffset().y + table->bounds().height() - table->contentInset().bottom,
                last.maxY(), 0.5);
}

TEST_F(ConversationScreenTest, GoingBackTellsTheDelegateWhateverTheThreadAndTheTitleIsThePartners) {
    auto screen = open(MessagingFixture::partner("ana", "Ana K."));
    EXPECT_EQ(screen->title(), "Ana K.");
    messaging.driver().expect("Ana K.");
    messaging.driver().back();
    ASSERT_EQ(delegate->threads.size(), 1u);
    // Going back tells the delegate even when the thread is empty.
    EXPECT_TRUE(delegate->threads[0].empty());
    // The screen beneath gets its title back as it reappears.
    EXPECT_EQ(messaging.messagesShell()->navigationBar()->topItem()->title(), "Messages");
}

TEST_F(ConversationScreenTest, WithoutACurrentUserASendIsShownUndeliveredAndAnnouncedToNobody) {
    auto screen = open(MessagingFixture::partner("ana", "Ana"));
    auto listener = ConversationBeganListener::start();
    // Logging out before the send leaves it shown as the student's own message, marked
    // undelivered, and not announced to the listener.
    backend::User::logOut();
    send("hello?");
    EXPECT_TRUE(listener->heard.empty());
    ASSERT_EQ(screen->currentConversation().size(), 1u);
    EXPECT_EQ(screen->currentConversation()[0]->sender(), nullptr);
    EXPECT_TRUE(screen->isUndelivered(screen->currentConversation()[0]));
    messaging.driver().expect("Not delivered");
}

} // namespace
