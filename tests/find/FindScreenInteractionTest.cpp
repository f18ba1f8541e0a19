// Taps, swipes and the class picker of the find screen, and the conversations it opens.

#include "FindScreenFixture.h"

#include "home/FindTavrinsViewController.h"
#include "messaging/ConversationViewController.h"
#include "messaging/MessageData.h"
#include "messaging/MessageRecord.h"
#include "messaging/MessagesViewController.h"
#include "model/Message.h"
#include "model/User.h"
#include "shell/AppDelegate.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvTabBarController.h"
#include "support/ConversationBeganListener.h"

#include "backend/Object.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "picker/PickerView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

namespace {

using Section = FindScreenFixture::Section;

// Each test gets its own FindScreenFixture as a member, so no students, screens or stored messages
// carry over from one test to the next.
class FindScreenInteractionTest : public ::testing::Test {
protected:
    // One student per class, so that the rows tell which class is shown, and one in two classes.
    void addClassmates() {
        // Ana, Ben and Cy stand 100, 200 and 300 m east of Here, all inside the 402 m first band.
        find.addStudent("ana", "Ana", "Kovac", "Library", FindScreenFixture::eastOfHere(100), {"ART 101"},
                        {"sketching"});
        find.addStudent("ben", "Ben", "Ortiz", "Lab", FindScreenFixture::eastOfHere(200), {"BIO 180"},
                        {"cells"});
        find.addStudent("cy", "Cy", "Park", "Cafe", FindScreenFixture::eastOfHere(300), {"CHEM 142"},
                        {"titration"});
        // At 700 m Dee falls outside that band. Under ART 101 and CHEM 142, Dee's row therefore
        // comes after the nearer classmate's, in a later section.
        find.addStudent("dee", "Dee", "Ruiz", "Quad", FindScreenFixture::eastOfHere(700),
                        {"CHEM 142", "ART 101"}, {"moles", "colour wheel"});
    }

    // Flattens every section in order and joins each row's title and status with " / ", for
    // example "Ben O. @ Lab / cells". One vector comparison then checks which rows show, their
    // order across sections and each status.
    std::vector<std::string> shownTitles() {
        std::vector<std::string> titles;
        for (const auto& section : find.sections()) {
            for (const auto& row : section.rows)
                titles.push_back(row.title + " / " + row.status);
        }
        return titles;
    }

    // Reads the picker of the find screen on top of the Home tab. Index 0 is the first entry of
    // the list the screen was opened with.
    std::size_t selectedClass() { return find.topFindScreen()->horizontalPicker()->selectedItem(); }

    // The Messages tab's first partner: the messages screen takes each announced message over as the
    // student's own (its sender emptied) and lists the partner at the top.
    std::shared_ptr<User> topMessagesPartner() {
        // Goes through the app delegate to the Messages tab's screen. It returns null rather than
        // indexing an empty list, so callers can assert on it first.
        auto screen = find.app().appDelegate()->tabBarController()->messagesController()->mvc();
        const auto& partners = screen->messageData()->contactedUsers();
        return partners.empty() ? nullptr : partners.front();
    }

    std::vector<std::shared_ptr<backend::Object>> storedMessages() {
        // Asks the store itself for the message records of "me", so the count is what was saved,
        // not what any screen lists. A query with no result counts as no messages.
        auto found = find.app().backend().find(MessageRecord::allMessagesQuery(FindScreenFixture::Me));
        return found.value_or(std::vector<std::shared_ptr<backend::Object>>{});
    }

    FindScreenFixture find;
    // Picker indices follow this order: 0 is ART 101, 1 is BIO 180 and 2 is CHEM 142.
    const std::vector<std::string> classes{"ART 101", "BIO 180", "CHEM 142"};
};

TEST_F(FindScreenInteractionTest, SwipesMoveThePickerOneClassAndStopAtTheEnds) {
    addClassmates();
    find.launch();
    find.open(classes, 0);
    ASSERT_EQ(selectedClass(), 0u);

    struct Step {
        ui::SwipeDirection direction;
        std::size_t selected;
        std::vector<std::string> rows;
    };
    // Rows per class, nearest first. Dee shows under ART 101 with "colour wheel" and under CHEM
    // 142 with "moles", each class's own status.
    const std::vector<std::string> art{"Ana K. @ Library / sketching", "Dee R. @ Quad / colour wheel"};
    const std::vector<std::string> bio{"Ben O. @ Lab / cells"};
    const std::vector<std::string> chem{"Cy P. @ Cafe / titration", "Dee R. @ Quad / moles"};
    // Going by the table, a Left swipe moves to the next class and a Right swipe to the previous
    // one.
    const std::vector<Step> steps{
        {ui::SwipeDirection::Right, 0, art}, // nothing before the first class
        {ui::SwipeDirection::Left, 1, bio},  {ui::SwipeDirection::Left, 2, chem},
        {ui::SwipeDirection::Left, 2, chem}, // nothing after the last class
        {ui::SwipeDirection::Right, 1, bio}, {ui::SwipeDirection::Right, 0, art},
    };
    // SCOPED_TRACE tags any failure with its step index, since each step depends on the state the
    // previous ones left.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        find.driver().swipe(steps[i].direction);
        EXPECT_EQ(selectedClass(), steps[i].selected);
        EXPECT_EQ(shownTitles(), steps[i].rows);
    }
    // Over a row the swipe moves the picker as well; rows offer no Delete action.
    find.driver().swipe(ui::SwipeDirection::Left, "Ana K. @ Library");
    // The steps ended on index 0, so the one Left swipe over a row moves the picker to 1 exactly
    // as a swipe elsewhere would.
    EXPECT_EQ(selectedClass(), 1u);
    EXPECT_FALSE(find.driver().isVisible("Delete"));
}

TEST_F(FindScreenInteractionTest, AStudentInTwoClassesIsFoundOnceAndShowsEachClassesStatus) {
    addClassmates();
    find.launch();
    auto screen = find.open(classes, 2);

    // userData holds the students of every listed class. It has four entries here, although CHEM
    // 142 shows only Cy and Dee. Dee, who matches two classes, appears once.
    std::size_t records = 0;
    for (const auto& user : screen->userData())
        records += user->username() == "dee" ? 1 : 0;
    EXPECT_EQ(records, 1u);
    EXPECT_EQ(screen->userData().size(), 4u);
    find.driver().expect("moles");
    EXPECT_FALSE(find.driver().isVisible("colour wheel"));

    // Two Right swipes from index 2 reach ART 101, where Dee's status is "colour wheel".
    find.driver().swipe(ui::SwipeDirection::Right);
    find.driver().swipe(ui::SwipeDirection::Right);
    find.driver().expect("colour wheel");
    EXPECT_FALSE(find.driver().isVisible("moles"));
}

TEST_F(FindScreenInteractionTest, ATapOnTheClassInThePickerShowsItsStudents) {
    addClassmates();
    find.launch();
    find.open(classes, 0);
    // Tapping a class's label in the picker selects it, here moving from 0 to 1 and showing BIO
    // 180's only student.
    find.driver().tap("BIO 180");
    EXPECT_EQ(selectedClass(), 1u);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Ben O. @ Lab / cells"}));
}

TEST_F(FindScreenInteractionTest, ATapInTheSecondShownSectionOpensTheStudentOnThatRow) {
    // Nobody within 402 m: the first section is the half-mile band.
    find.addStudent("ana", "Ana", "Kovac", "Library", FindScreenFixture::eastOfHere(500), {"BIO 180"}, {"a"});
    // At 3000 m Cy lies beyond the band that holds Ana and Ben, so Cy is the first row of the
    // second section.
    find.addStudent("ben", "Ben", "Ortiz", "Lab", FindScreenFixture::eastOfHere(600), {"BIO 180"}, {"b"});
    find.addStudent("cy", "Cy", "Park", "Cafe", FindScreenFixture::eastOfHere(3000), {"BIO 180"}, {"c"});
    find.launch();
    auto screen = find.open({"BIO 180"}, 0);

    // Each case names a table index path (row, section) and the student and bar title the tap must
    // open.
    struct TapCase {
        std::size_t row;
        std::size_t section;
        std::string username;
        std::string title;
    };
    const std::vector<TapCase> cases{{0, 0, "ana", "Ana K."}, {1, 0, "ben", "Ben O."}, {0, 1, "cy", "Cy P."}};
    // Every case goes back before the next, so each tap starts from the same find screen.
    for (const auto& tap : cases) {
        SCOPED_TRACE(tap.username);
        find.driver().tapRow(tap.row, tap.section);
        auto conversation = std::dynamic_pointer_cast<ConversationViewController>(find.topScreen());
        ASSERT_NE(conversation, nullptr);
        EXPECT_EQ(conversation->otherUser()->username(), tap.username);
        EXPECT_EQ(conversation->title(), tap.title);
        EXPECT_TRUE(conversation->currentConversation().empty());
        // The screen must be the conversation's delegate. The static_cast gives the address of the
        // ConversationViewControllerDelegate part of the screen, which need not equal
        // screen.get().
        EXPECT_EQ(conversation->delegate().get(),
                  static_cast<ConversationViewControllerDelegate*>(screen.get()));
        find.driver().expect(tap.title);
        find.driver().back();
        ASSERT_EQ(find.topFindScreen(), screen);
        // After coming back, no row of the table stays selected.
        EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow().has_value());
    }
}

TEST_F(FindScreenInteractionTest, ComingBackFromAConversationKeepsTheSelectedClass) {
    addClassmates();
    find.launch();
    auto screen = find.open(classes, 0);
    find.driver().swipe(ui::SwipeDirection::Left);
    ASSERT_EQ(selectedClass(), 1u);

    // With BIO 180 selected, row 0 of the first section is Ben.
    find.driver().tapRow(0);
    ASSERT_NE(std::dynamic_pointer_cast<ConversationViewController>(find.topScreen()), nullptr);
    find.driver().back();
    EXPECT_EQ(find.topFindScreen(), screen);
    EXPECT_EQ(selectedClass(), 1u);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Ben O. @ Lab / cells"}));
    // The conversation emptied the bar's title as it was pushed, and the find screen sets its own only
    // when its view loads: the screen keeps its title, the bar shows none.
    EXPECT_EQ(screen->title(), "Find Tavrins");
    // The bar's top item shows an empty title, while the screen still holds "Find Tavrins".
    EXPECT_EQ(find.homeShell()->navigationBar()->topItem()->title(), "");
    EXPECT_FALSE(find.driver().isVisible("Find Tavrins"));
}

TEST_F(FindScreenInteractionTest, LeavingAConversationWithTwoOrMoreMessagesAnnouncesItsLastMessage) {
    addClassmates();
    find.launch();
    find.open(classes, 1);
    // The listener is started after the screen is open, and its list grows with each announcement
    // heard.
    auto listener = ConversationBeganListener::start();

    struct LeaveCase {
        std::vector<std::string> texts;
        std::size_t announcements;
    };
    // The second number is the running total heard, not a per-case count. The threads of 0 and 1
    // messages add nothing, the thread of 3 adds the first announcement, and the thread of 2 adds
    // the second.
    const std::vector<LeaveCase> cases{
        {{}, 0}, {{"hi"}, 0}, {{"hi", "hello", "see you at 3"}, 1}, {{"a", "b"}, 2}};
    for (const auto& leave : cases) {
        SCOPED_TRACE(leave.texts.size());
        find.driver().tapRow(0);
        auto conversation = std::dynamic_pointer_cast<ConversationViewController>(find.topScreen());
        ASSERT_NE(conversation, nullptr);
        std::vector<std::shared_ptr<Message>> thread;
        // Each message is made with a null user.
        for (const auto& text : leave.texts)
            thread.push_back(Message::createWithUserMessage(nullptr, text));
        // The thread is replaced before going back, so leaving sees exactly these messages.
        conversation->setCurrentConversation(thread);
        find.driver().back();
        EXPECT_EQ(listener->heard.size(), leave.announcements);
    }
    ASSERT_EQ(listener->heard.size(), 2u);
    ASSERT_NE(listener->heard[0], nullptr);
    EXPECT_EQ(listener->heard[0]->message(), "see you at 3");
    EXPECT_EQ(listener->heard[0]->sender(), nullptr) << "the Messages tab took the message over";
    ASSERT_NE(topMessagesPartner(), nullptr);
    // Ben is the partner because BIO 180 was opened and its row 0 is Ben.
    EXPECT_EQ(topMessagesPartner()->username(), "ben");
    EXPECT_EQ(listener->heard[1]->message(), "b");
}

TEST_F(FindScreenInteractionTest, AnotherTabLeavesTheConversationWithoutAnnouncingIt) {
    addClassmates();
    find.launch();
    find.open(classes, 1);
    auto listener = ConversationBeganListener::start();
    find.driver().tapRow(0);
    auto conversation = std::dynamic_pointer_cast<ConversationViewController>(find.topScreen());
    ASSERT_NE(conversation, nullptr);
    conversation->setCurrentConversation(
        {Message::createWithUserMessage(nullptr, "hi"), Message::createWithUserMessage(nullptr, "there")});

    // Switching tabs leaves the conversation pushed on the Home tab; only the later back leaves it
    // and announces "there".
    find.driver().selectTab("Messages");
    EXPECT_TRUE(listener->heard.empty());
    find.driver().selectTab("Home");
    EXPECT_EQ(find.topScreen(), conversation);
    find.driver().back();
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0]->message(), "there");
}

TEST_F(FindScreenInteractionTest, TheComposeCallbackStoresAndAnnouncesTheMessageItWasGiven) {
    addClassmates();
    find.launch();
    auto screen = find.open(classes, 1);
    auto listener = ConversationBeganListener::start();
    // LogCapture is created before the sends, so lines logged while saving are found by the
    // contains checks below.
    foundation::LogCapture log;
    auto partner = screen->userData().front();
    // Calls the compose callback directly, with a null composing screen and the first student of
    // userData as the recipient.
    screen->sendAMessageViewControllerDidContactUserWithMessage(nullptr, partner, "hey");
    // settle() runs before any check, so the save's outcome and any announcement have happened by
    // then.
    find.settle();
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0]->message(), "hey");
    EXPECT_EQ(listener->heard[0]->sender(), nullptr);
    EXPECT_EQ(topMessagesPartner(), partner);
    // The callback pushes nothing: the find screen stays on top.
    EXPECT_EQ(find.topFindScreen(), screen);

    // Stored as a conversation stores its own messages.
    auto stored = storedMessages();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->stringForKey("text"), "hey");
    EXPECT_EQ(stored[0]->stringForKey("sender"), FindScreenFixture::Me);
    EXPECT_EQ(stored[0]->stringForKey("recipient"), partner->username());
    // Besides the usernames, the record links both user objects.
    EXPECT_TRUE(stored[0]->objectForKey("sendingUser").has_value());
    EXPECT_TRUE(stored[0]->objectForKey("receivingUser").has_value());
    EXPECT_TRUE(log.contains("Message saved: hey"));

    // A refused save is logged and announced to nobody: the Messages tab lists only what the store holds.
    find.app().backend().faults().refuseNextSave();
    screen->sendAMessageViewControllerDidContactUserWithMessage(nullptr, partner, "lost");
    find.settle();
    // The count is still 1 and storedMessages() still holds one record: "lost" was neither stored
    // nor announced.
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(storedMessages().size(), 1u);
    EXPECT_TRUE(log.contains("The store refused to save the record."));
    EXPECT_FALSE(log.contains("Message saved: lost"));
}

} // namespace
