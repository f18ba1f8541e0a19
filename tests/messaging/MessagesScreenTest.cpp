// The Messages tab through the driver against a real store: its rows, the search, opening and leaving
// conversations, "Conversation Began" and the pictures.

#include "MessagingFixture.h"

#include "messaging/ConversationViewController.h"
#include "messaging/MessageData.h"
#include "messaging/MessageRecord.h"
#include "messaging/MessageTableViewCell.h"
#include "messaging/MessagesViewController.h"
#include "model/Message.h"
#include "model/User.h"
#include "model/UserKeys.h"

#include "backend/Object.h"
#include "device/Device.h"
#include "device/Renderer.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SearchBar.h"
#include "ui/SearchController.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test starts with the students ana and ben. post() announces a started conversation the way
// the find screen does, then settles so the screen can react.
class MessagesScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        messaging.addStudent("ana", "Ana");
        messaging.addStudent("ben", "Ben");
    }
    void launchOnMessages() {
        messaging.launch();
        messaging.driver().selectTab("Messages");
    }
    void post(const std::shared_ptr<User>& partner, const std::string& text) {
        foundation::NotificationCenter::defaultCenter().post(
            ConversationViewController::ConversationBeganNotification,
            Message::createWithUserMessage(partner, text));
        messaging.settle();
    }

    MessagingFixture messaging;
    foundation::LogCapture log;
};

// A row reads "name | shared classes | last message". Partners known only from the store show
// empty classes.
TEST_F(MessagesScreenTest, RowsShowTheStoresPartnersAndThoseTheFindScreenAnnounces) {
    messaging.message("ana", "me", "hello from ana");
    messaging.message("me", "ben", "hi ben");
    launchOnMessages();
    auto screen = messaging.messagesScreen();
    EXPECT_EQ(messaging.rows(), (std::vector<std::string>{"Ana |  | hello from ana", "Ben |  | hi ben"}));
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({1, 0}).height(), 74);
    // The list starts with a 49-point bottom inset; the search test below shows it becoming 0
    // after a cancelled search.
    EXPECT_EQ(screen->tableView()->contentInset().bottom, 49);
    messaging.driver().expect("hello from ana");

    // From the find screen: its display name and the shared classes; listed once, at the top.
    auto message = Message::createWithUserMessage(
        MessagingFixture::partner("ben", "Ben K.", {"BIO 180", "CHEM 142"}), "lab?");
    // Posted without settling, so the check below shows the sender was already cleared during the
    // synchronous post.
    foundation::NotificationCenter::defaultCenter().post(
        ConversationViewController::ConversationBeganNotification, message);
    EXPECT_EQ(message->sender(), nullptr) << "the message is the student's own once the post returns";
    messaging.settle();
    // ben's row moves to the top and now shows "Ben K." and his classes. Ana keeps her row, and
    // ben's filed thread holds both the stored "hi ben" and the new "lab?".
    EXPECT_EQ(messaging.rows(),
              (std::vector<std::string>{"Ben K. | BIO 180, CHEM 142 | lab?", "Ana |  | hello from ana"}));
    ASSERT_EQ(screen->messageData()->conversations().at("ben").size(), 2u);

    // cy is not in the store, so a third row is added at the top.
    post(MessagingFixture::partner("cy", "Cy P.", {"ART 101"}), "new here");
    EXPECT_EQ(messaging.rows().front(), "Cy P. | ART 101 | new here");
    EXPECT_EQ(messaging.rows().size(), 3u);
}

// The store finishes loading during launch, and the list reloads to show its message. The logged
// search line keeps its trailing space.
TEST_F(MessagesScreenTest, TheListReloadsWhenTheStoreHasLoaded) {
    messaging.message("ana", "me", "early");
    launchOnMessages();
    EXPECT_TRUE(messaging.messagesScreen()->messageData()->isLoaded());
    messaging.driver().expect("early");
    EXPECT_TRUE(log.contains("Searching for all messages to/from me "));
}

// Éna tests accents, and a student with an empty first name tests a missing name. dan is added
// after the loop, as a fifth partner.
TEST_F(MessagesScreenTest, SearchMatchesLowercasedPiecesOfTheName) {
    messaging.addStudent("ena", "Éna");
    messaging.addStudent("nameless", "");
    for (const auto* from : {"ana", "ben", "ena", "nameless"})
        messaging.message(from, "me", std::string("from ") + from);
    messaging.addStudent("dan", "Dan");
    messaging.message("dan", "me", "from dan");
    launchOnMessages();
    auto screen = messaging.messagesScreen();

    // While the search is active an empty field lists nobody; the table's top inset becomes 20 and
    // the status-bar band 25 points high.
    messaging.driver().tap("#searchBar");
    EXPECT_TRUE(screen->searchController()->isActive());
    EXPECT_TRUE(messaging.rows().empty()) << "an empty search matches nobody";
    EXPECT_EQ(screen->tableView()->contentInset().top, 20);
    EXPECT_EQ(screen->statusBarBackgroundHeight()->constant(), 25);

    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // "AN" and "an" give the same result, so the typed text is lowercased. "na" finds Ana and Éna
    // but not Dan ("dan" holds "an", not "na"). "é" finds only Éna, and "e" only Ben, since é is
    // not e. The empty name matches nothing. Results keep the list's order.
    for (const auto& [text, names] : std::vector<Case>{{"AN", {"Ana", "Dan"}},
                                                       {"an", {"Ana", "Dan"}},
                                                       {"na", {"Ana", "Éna"}},
                                                       {"é", {"Éna"}},
                                                       {"e", {"Ben"}},
                                                       {"zz", {}}}) {
        SCOPED_TRACE(text);
        // Each case starts from an empty field.
        messaging.driver().clear();
        messaging.driver().type(text);
        std::vector<std::string> shown;
        for (const auto& user : screen->shownUsers())
            shown.push_back(user->name());
        EXPECT_EQ(shown, names);
    }
    // Cancel hides the band and brings back all five rows. The bottom inset stays at 0 instead of
    // returning to 49.
    messaging.driver().tap("Cancel");
    EXPECT_FALSE(screen->searchController()->isActive());
    EXPECT_EQ(screen->statusBarBackgroundHeight()->constant(), 0);
    EXPECT_EQ(screen->tableView()->contentInset().bottom, 0) << "the bottom inset is not restored";
    EXPECT_EQ(messaging.rows().size(), 5u);
}

// A conversation opened from the results is no dead end: it has its bar, title and back button, and
// back returns to the results with the search still active.
TEST_F(MessagesScreenTest, AConversationOpenedFromTheResultsHasItsBarAndGoesBackToThem) {
    messaging.message("ana", "me", "a1");
    messaging.message("ben", "me", "b1");
    launchOnMessages();
    auto screen = messaging.messagesScreen();
    auto shell = messaging.messagesShell();
    auto& driver = messaging.driver();
    // The search bar's top edge in the coordinates that convertRectToView gives for a null target
    // view.
    auto barTop = [&] {
        auto bar = screen->searchController()->searchBar();
        return bar->convertRectToView(bar->bounds(), nullptr).minY();
    };
    // True when the driver sees an element of this kind with exactly this text.
    auto hasElement = [&](const std::string& kind, const std::string& text) {
        auto elements = driver.visibleElements();
        return std::any_of(elements.begin(), elements.end(),
                           [&](const auto& element) { return element.kind == kind && element.text == text; });
    };

    driver.tap("#searchBar");
    // "be" matches only Ben. The navigation bar hides while searching, and the bar should start
    // exactly where the band ends.
    driver.type("be");
    EXPECT_TRUE(shell->isNavigationBarHidden());
    // The search bar lies right under the band behind the status bar, with no empty strip above it.
    EXPECT_EQ(barTop(), screen->statusBarBackgroundHeight()->constant());
    // The band is 25 points high, so 35 points down is 10 points under it, scaled to device pixels
    // for the rendered shot. Pure opaque white there means an empty strip shows above the bar.
    auto shot = device::Renderer(device::Device::Scale).render(*messaging.app().device().window());
    // Beside the field, 10 points under the band: the bar, where the strip was.
    auto strip = shot->pixelAt(8, static_cast<int>(35 * device::Device::Scale));
    EXPECT_NE(strip, (graphics::Image::Pixel{255, 255, 255, 255})) << "a white strip above the bar";

    // The opened conversation brings the navigation bar back with the partner's name as title. Its
    // view starts below the status bar plus the navigation bar, and the keyboard stays down.
    driver.tap("Ben");
    auto conversation = messaging.topConversation();
    ASSERT_TRUE(conversation);
    EXPECT_FALSE(shell->isNavigationBarHidden());
    EXPECT_TRUE(hasElement("title", "Ben"));
    EXPECT_EQ(conversation->view()->convertRectToView(conversation->view()->bounds(), nullptr).minY(),
              ui::Screen::StatusBarHeight + ui::NavigationBar::Height)
        << "the first bubble lies below the bar, not under the clock";
    EXPECT_FALSE(messaging.app().device().keyboard()->isShown()) << "the tab bar shows";

    // Going back keeps the search active and still filtered to "be", with the navigation bar
    // hidden again and the search bar right under the band.
    driver.back();
    EXPECT_EQ(shell->topViewController(), screen);
    EXPECT_TRUE(screen->searchController()->isActive());
    EXPECT_TRUE(shell->isNavigationBarHidden());
    EXPECT_EQ(messaging.rows(), (std::vector<std::string>{"Ben |  | b1"}));
    EXPECT_EQ(barTop(), screen->statusBarBackgroundHeight()->constant());

    // Only Cancel ends the search: the navigation bar and the "Messages" title return, with both
    // rows.
    driver.tap("Cancel");
    EXPECT_FALSE(screen->searchController()->isActive());
    EXPECT_FALSE(shell->isNavigationBarHidden());
    EXPECT_TRUE(hasElement("title", "Messages"));
    EXPECT_EQ(messaging.rows().size(), 2u);
}

// ben's message sits among ana's to check that the thread query keeps only messages between me and
// ana.
TEST_F(MessagesScreenTest, AnOpenedConversationShowsEmptyThenTheLoadedThreadOldestFirst) {
    messaging.message("ana", "me", "1 hi");
    messaging.message("me", "ana", "2 hello");
    messaging.message("ben", "me", "not in this thread");
    messaging.message("ana", "me", "3 library?");
    launchOnMessages();
    auto screen = messaging.messagesScreen();

    // contactedUsers() lists ana first here because her message was stored first.
    auto conversation = screen->getCVC(screen->messageData()->contactedUsers().front());
    messaging.messagesShell()->pushViewControllerAnimated(conversation, false);
    // The thread is empty right after the push; it fills only once the backend is settled.
    EXPECT_TRUE(conversation->currentConversation().empty());
    EXPECT_EQ(conversation->title(), "Ana");
    messaging.settle();
    EXPECT_TRUE(log.contains("Searching for messages to/from me and ana"));
    EXPECT_TRUE(log.contains("Query resulting in 3 results"));
    // A message whose sender is null is the student's own, which bubbles() marks with "me: ".
    EXPECT_EQ(MessagingFixture::bubbles(*conversation),
              (std::vector<std::string>{"1 hi", "me: 2 hello", "3 library?"}));
    messaging.driver().expect("3 library?");
}

TEST_F(MessagesScreenTest, LateResultsGoOnlyToTheVisibleScreenOpenedWithThem) {
    messaging.message("ana", "me", "ana's");
    messaging.message("ben", "me", "ben's");
    launchOnMessages();
    auto screen = messaging.messagesScreen();
    auto shell = messaging.messagesShell();

    // Back before the answer: the results go nowhere. Another conversation opened meanwhile gets only
    // its own results.
    auto ana = screen->getCVC(screen->messageData()->contactedUsers().at(0));
    shell->pushViewControllerAnimated(ana, false);
    shell->popViewControllerAnimated(false);
    auto ben = screen->getCVC(screen->messageData()->contactedUsers().at(1));
    shell->pushViewControllerAnimated(ben, false);
    messaging.settle();
    EXPECT_TRUE(ana->currentConversation().empty());
    EXPECT_EQ(MessagingFixture::bubbles(*ben), (std::vector<std::string>{"ben's"}));
}

TEST_F(MessagesScreenTest, LeavingAConversationFilesItsThreadAndMovesThePartnerToTheTop) {
    messaging.message("ana", "me", "a1");
    messaging.message("ben", "me", "b1");
    launchOnMessages();
    // Row 0 is Ana, so tapping row 1 below opens Ben.
    EXPECT_EQ(messaging.rows().front(), "Ana |  | a1");

    messaging.driver().tapRow(1);
    // Just opening and leaving Ben, with nothing sent, moves him to the top.
    messaging.driver().back();
    EXPECT_EQ(messaging.rows(), (std::vector<std::string>{"Ben |  | b1", "Ana |  | a1"}));

    // Row 1 is now Ana.
    messaging.driver().tapRow(1);
    messaging.driver().tap("#messageTextView");
    messaging.driver().type("a2 from here");
    messaging.driver().tap("Send");
    messaging.driver().back();
    EXPECT_EQ(messaging.rows(), (std::vector<std::string>{"Ana |  | a2 from here", "Ben |  | b1"}));
    // The thread filed on leaving holds a1 and the new send, and the send has a null sender
    // because it is the student's own.
    auto stored = messaging.messagesScreen()->messageData()->conversations().at("ana");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->sender(), nullptr);
}

TEST_F(MessagesScreenTest, SendsBeforeTheThreadLoadsStayAfterItUnlessTheAnswerHoldsThem) {
    messaging.message("ana", "me", "a1");
    launchOnMessages();
    auto screen = messaging.messagesScreen();
    auto ana = screen->messageData()->contactedUsers().front();
    // The screen as it stands before its answer: two sends, the first stored, the second refused.
    auto conversation =
        ConversationViewController::createWithDelegateWithConversationWithUserWithAutoresponse(screen, {},
                                                                                               ana, false);
    messaging.messagesShell()->pushViewControllerAnimated(conversation, false);
    messaging.settle();
    conversation->messageTextView()->setText("stored");
    conversation->sendButtonWasPressed(nullptr);
    messaging.settle();
    // Only this second save fails, so just "stored" reaches the store.
    messaging.app().backend().faults().refuseNextSave();
    conversation->messageTextView()->setText("refused");
    conversation->sendButtonWasPressed(nullptr);
    messaging.settle();

    // The answer holds the stored send under the record id it was saved with: it shows once, from the
    // answer; the refused one stays after the loaded messages.
    auto records = messaging.app().backend().find(MessageRecord::conversationQuery("me", "ana"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    std::vector<std::shared_ptr<Message>> loaded;
    std::vector<std::string> ids;
    for (const auto& record : *records) {
        // Records sent by me become messages with a null sender, matching how the screen marks its
        // own messages.
        bool own = record->stringForKey("sender") == "me";
        loaded.push_back(Message::createWithUserMessage(own ? nullptr : ana, *record->stringForKey("text")));
        ids.push_back(record->objectId());
    }
    // The id list lines up with the loaded messages by index.
    conversation->setLoadedConversation(loaded, ids);
    EXPECT_EQ(MessagingFixture::bubbles(*conversation),
              (std::vector<std::string>{"a1", "me: stored", "me: refused"}));
    // The stored send is now the loaded object itself, not the copy made when it was sent.
    EXPECT_EQ(conversation->currentConversation()[1], loaded[1]);

    // An answer found before the save holds neither: both sends stay after it.
    conversation->setLoadedConversation({loaded[0]}, {ids[0]});
    EXPECT_EQ(MessagingFixture::bubbles(*conversation),
              (std::vector<std::string>{"a1", "me: stored", "me: refused"}));
    // Index 2 is the refused send, which is still marked undelivered.
    EXPECT_TRUE(conversation->isUndelivered(conversation->currentConversation()[2]));
}

// The failed find makes the opened thread load as zero results. On leaving, the filed thread keeps
// the stored a1 and appends a2 instead of being replaced by the empty load.
TEST_F(MessagesScreenTest, LeavingAThreadThatNeverLoadedKeepsTheStoredOne) {
    messaging.message("ana", "me", "a1");
    launchOnMessages();
    messaging.app().backend().faults().failNextFind();
    messaging.driver().tapRow(0);
    messaging.driver().tap("#messageTextView");
    messaging.driver().type("a2");
    messaging.driver().tap("Send");
    EXPECT_TRUE(log.contains("Query resulting in 0 results"));
    messaging.driver().back();
    std::vector<std::string> texts;
    for (const auto& message : messaging.messagesScreen()->messageData()->conversations().at("ana"))
        texts.push_back(message->message());
    EXPECT_EQ(texts, (std::vector<std::string>{"a1", "a2"}));
}

// A screen created without a launch has no store.
TEST_F(MessagesScreenTest, ConversationBeganWithoutAStoreOnlyEmptiesTheSender) {
    // A screen whose store was never made: nobody has signed in on this tab bar.
    auto bare = MessagesViewController::create();
    auto message = Message::createWithUserMessage(MessagingFixture::partner("ana", "Ana"), "x");
    // The post still clears the message's sender, while the bare screen creates no store and lists
    // nobody.
    foundation::NotificationCenter::defaultCenter().post(
        ConversationViewController::ConversationBeganNotification, message);
    EXPECT_EQ(message->sender(), nullptr);
    EXPECT_EQ(bare->messageData(), nullptr);
    EXPECT_TRUE(bare->shownUsers().empty());
}

// ana gets a valid 4×4 green PNG, and ben gets bytes that do not decode.
TEST_F(MessagesScreenTest, PicturesAreFetchedUntilTheyArriveAndThenNeverAgain) {
    auto png = graphics::Image::filled(4, 4, graphics::Color::rgb255(0, 128, 0))->pngData();
    messaging.setPicture("ana", png);
    messaging.setPicture("ben", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    messaging.message("ana", "me", "a");
    messaging.message("ben", "me", "b");
    launchOnMessages();
    auto screen = messaging.messagesScreen();
    auto ana = screen->messageData()->contactedUsers().at(0);
    auto ben = screen->messageData()->contactedUsers().at(1);
    EXPECT_TRUE(ana->imageDownloaded());
    ASSERT_TRUE(ana->image());
    // ana's picture arrives at launch; its PNG bytes round-trip, and her row's profile view shows
    // it.
    EXPECT_EQ(ana->image()->pngData(), png);
    auto cell =
        std::dynamic_pointer_cast<MessageTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->profileView()->image(), ana->image());
    // A corner radius of half the frame height draws the picture as a circle.
    EXPECT_DOUBLE_EQ(cell->profileView()->layer().cornerRadius(), cell->profileView()->frame().height() / 2);
    // Undecodable data is a failed fetch: nothing shown, tried again at the next display.
    EXPECT_FALSE(ben->imageDownloaded());
    EXPECT_EQ(ben->image(), nullptr);

    // A failed fetch, then a retry that succeeds.
    messaging.setPicture("ben", png);
    // Only the next file fetch fails, so the first reload leaves ben without a picture and the
    // second one fetches it.
    messaging.app().backend().faults().failNextFileFetch();
    screen->tableView()->reloadData();
    messaging.settle();
    EXPECT_FALSE(ben->imageDownloaded());
    screen->tableView()->reloadData();
    messaging.settle();
    EXPECT_TRUE(ben->imageDownloaded());
    ASSERT_TRUE(ben->image());
}

} // namespace
