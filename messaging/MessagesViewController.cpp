/*
 * Drives the Messages tab: a list of partners from a MessageData store, filtered by name through a
 * search controller, where each row opens a ConversationViewController. create subscribes to the
 * conversation-began notification, and loadData builds the store and reloads the table once the
 * store answers. Selecting a row starts a find for that thread and pushes the conversation screen
 * at once; the answer reaches that screen only while it is visible. A conversation closed through
 * the delegate, or a began notification, files its thread in the store and moves the partner to
 * the top. shownUsers decides whether rows come from the search results or from the store.
 */
#include "messaging/MessagesViewController.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/Log.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "graphics/Image.h"
#include "messaging/ConversationViewController.h"
#include "messaging/MessageData.h"
#include "messaging/MessageRecord.h"
#include "messaging/MessageTableViewCell.h"
#include "model/Message.h"
#include "model/StoredPicture.h"
#include "model/User.h"
#include "model/UserRecord.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/OutletTable.h"
#include "ui/ReusableCell.h"
#include "ui/SearchBar.h"
#include "ui/SearchController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Returned by reference when there is no store, so shownUsers can hand back a reference in every
// case.
const std::vector<std::shared_ptr<User>> NoUsers;
const std::string SharedClassesSeparator = ", ";

// The separator goes only between items: {"Math", "Art"} gives "Math, Art", and an empty list
// gives "".
std::string joined(const std::vector<std::string>& texts, const std::string& separator) {
    std::string result;
    for (std::size_t i = 0; i < texts.size(); ++i)
        result += (i > 0 ? separator : std::string()) + texts[i];
    return result;
}

// Matches by user name, not by pointer, so a different User object for the same partner still
// matches. Null entries never match.
auto byUsername(const std::string& username) {
    return [username](const std::shared_ptr<User>& user) {
        return user && user->username() == username;
    };
}

} // namespace

std::shared_ptr<MessagesViewController> MessagesViewController::create() {
    std::shared_ptr<MessagesViewController> controller(new MessagesViewController());
    controller->setTitle(ScreenTitle);
    // For the screen's whole life, whoever posts it.
    auto weak = controller->weakAs<MessagesViewController>();
    // The handler holds the screen weakly, so a post that arrives after the screen is gone does
    // nothing.
    foundation::NotificationCenter::defaultCenter().addObserver(
        controller, ConversationViewController::ConversationBeganNotification,
        [weak](const foundation::Notification& notification) {
            if (auto screen = weak.lock())
                screen->messageSent(notification);
        });
    return controller;
}

MessagesViewController::~MessagesViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

bool MessagesViewController::bindOutlet(const std::string& name,
                                        const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<MessagesViewController> table{
        {"tableView", &MessagesViewController::m_tableView},
        {"statusBarBackgroundHeight", &MessagesViewController::m_statusBarBackgroundHeight},
    };
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

void MessagesViewController::loadData() {
    // Each call replaces the store with a new, empty one. A completion from an earlier store still
    // reloads the table, which then shows whichever store is current.
    ++m_loadDataCount;
    auto weak = weakAs<MessagesViewController>();
    m_messageData = MessageData::create([weak] {
        if (auto screen = weak.lock())
            screen->reloadTable();
    });
}

const std::vector<std::shared_ptr<User>>& MessagesViewController::shownUsers() const {
    // While the search is active, the rows are the filtered results, even when there are none, so
    // every row index in the table methods refers to this list.
    if (m_searchController && m_searchController->isActive())
        return m_searchResults;
    return m_messageData ? m_messageData->contactedUsers() : NoUsers;
}

void MessagesViewController::reloadTable() {
    if (auto table = tableView())
        table->reloadData();
}

// --- View life cycle ---

void MessagesViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    // Created without a separate results screen: updateSearchResultsForSearchController filters
    // into m_searchResults, and this screen's own table shows them.
    m_searchController = ui::SearchController::create(nullptr);
    m_searchController->setSearchResultsUpdater(weakAs<ui::SearchResultsUpdating>());
    m_searchController->setDimsBackgroundDuringPresentation(false);
    auto searchBar = m_searchController->searchBar();
    searchBar->setDelegate(weakAs<ui::SearchBarDelegate>());
    m_searchController->setDelegate(weakAs<ui::SearchControllerDelegate>());
    // Scripts name the bar by this identifier.
    searchBar->setAccessibilityIdentifier("searchBar");
    auto table = tableView();
    if (table)
        table->setTableHeaderView(searchBar);
    setDefinesPresentationContext(true);
    if (auto band = statusBarBackgroundHeight())
        band->setConstant(0);
    view()->setNeedsUpdateConstraints();
    searchBar->sizeToFit();
    // Without a table, the search bar is set up but the table's delegate, data source and cell
    // registration are skipped.
    if (!table)
        return;
    table->setDelegate(weakAs<ui::TableViewDelegate>());
    table->setDataSource(weakAs<ui::TableViewDataSource>());
    table->registerNibForCellReuseIdentifier(CellIdentifier, CellIdentifier);
    table->setContentInset({0, 0, 49, 0});
    table->setTableFooterView(ui::View::create());
}

void MessagesViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // A pushed conversation blanked the bar's title; the table is not reloaded.
    if (auto navigation = navigationController()) {
        if (auto item = navigation->navigationBar()->topItem())
            item->setTitle(ScreenTitle);
    }
}

void MessagesViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

// --- The list ---

std::size_t MessagesViewController::tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&,
                                                                   std::size_t) {
    return shownUsers().size();
}

double MessagesViewController::tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                                const ui::IndexPath&) {
    return RowHeight;
}

void MessagesViewController::tableViewWillDisplayCellForRowAtIndexPath(
    const std::shared_ptr<ui::TableView>&, const std::shared_ptr<ui::TableViewCell>& cell,
    const ui::IndexPath&) {
    cell->setSeparatorInset({0, 0, 0, 0});
    cell->setLayoutMargins({0, 0, 0, 0});
}

// Threads are oldest first, so the last entry is the newest message. A missing store, a missing or
// empty thread, or a null last entry gives "".
std::string MessagesViewController::lastMessageWith(const User& partner) const {
    if (!m_messageData)
        return "";
    const auto& conversations = m_messageData->conversations();
    auto thread = conversations.find(partner.username());
    if (thread == conversations.end() || thread->second.empty() || !thread->second.back())
        return "";
    return thread->second.back()->message();
}

std::shared_ptr<ui::TableViewCell>
MessagesViewController::tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                       const ui::IndexPath& indexPath) {
    auto cell =
        ui::dequeueOrLoadCell<MessageTableViewCell>(*tableView, CellIdentifier, sharedAs<ui::Responder>());
    const auto& users = shownUsers();
    // The list can change after the table counted its rows. A row past the end, or a null partner,
    // gets the cell unfilled.
    if (indexPath.row() >= users.size() || !users[indexPath.row()])
        return cell;
    auto partner = users[indexPath.row()];
    cell->configureCellWithUserSharedClassesMessageImage(
        partner->name(), joined(partner->sharedClasses(), SharedClassesSeparator), lastMessageWith(*partner),
        partner->image());
    // Until a picture arrives, every display of the row starts another fetch.
    if (!partner->imageDownloaded())
        fetchPicture(partner);
    cell->setNeedsUpdateConstraints();
    return cell;
}

void MessagesViewController::fetchPicture(const std::shared_ptr<User>& partner) {
    // The user record is looked up on the calling thread before any fetch begins. No record or no
    // picture file means no fetch, and the row keeps its current image.
    auto record = UserRecord::lookUp(partner->username());
    auto file = record ? UserRecord::profilePicture(*record) : nullptr;
    if (!file)
        return;
    auto weak = weakAs<MessagesViewController>();
    StoredPicture::fetch(*file, MessageTableViewCell::PictureSize,
                         [weak, partner](std::shared_ptr<graphics::Image> image) {
                             // Data that is no picture, or too large a one, counts as a failed fetch: the
                             // next display tries again.
                             if (!image)
                                 return;
                             if (auto screen = weak.lock())
                                 screen->pictureDidArrive(partner, image);
                             else {
                                 // The screen is gone, but the picture still lands on the shared
                                 // User object, so a later list shows it without fetching again.
                                 partner->setImage(image);
                                 partner->setImageDownloaded(true);
                             }
                         });
}

void MessagesViewController::pictureDidArrive(const std::shared_ptr<User>& partner,
                                              const std::shared_ptr<graphics::Image>& image) {
    partner->setImage(image);
    // Before the reload, so that the reloaded row does not look the partner up again.
    partner->setImageDownloaded(true);
    auto table = tableView();
    if (!table)
        return;
    // The row that shows this partner now, wherever the list has moved them.
    const auto& users = shownUsers();
    auto found = std::find_if(users.begin(), users.end(), byUsername(partner->username()));
    if (found == users.end())
        return;
    auto row = static_cast<std::size_t>(found - users.begin());
    // The index comes from the current list, and the table may not have reloaded since; a row
    // beyond the table's own count is left alone.
    if (row >= table->numberOfRowsInSection(0))
        return;
    table->beginUpdates();
    // Only that one row is reloaded, inside an update block, without animation.
    table->reloadRowsAtIndexPathsWithRowAnimation({{row, 0}}, ui::TableViewRowAnimation::None);
    table->endUpdates();
}

void MessagesViewController::tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                              const ui::IndexPath& indexPath) {
    const auto& users = shownUsers();
    // A row that is no longer listed opens nothing.
    if (indexPath.row() >= users.size() || !users[indexPath.row()])
        return;
    // The screen is pushed before the find answers, so it starts with whatever loading->messages
    // holds at this moment.
    auto conversation = getCVC(users[indexPath.row()]);
    if (auto navigation = navigationController())
        navigation->pushViewControllerAnimated(conversation, true);
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
}

// --- Conversations ---

std::shared_ptr<ConversationViewController>
MessagesViewController::getCVC(const std::shared_ptr<User>& partner) {
    auto loading = getConversation(partner);
    auto conversation =
        ConversationViewController::createWithDelegateWithConversationWithUserWithAutoresponse(
            sharedAs<ConversationViewControllerDelegate>(), loading->messages, partner, false);
    // Held weakly, so the answer reaches this screen only while it still lives.
    loading->openedWith = conversation;
    return conversation;
}

std::shared_ptr<MessagesViewController::LoadingConversation>
MessagesViewController::getConversation(const std::shared_ptr<User>& partner) {
    auto currentUser = backend::User::currentUser();
    // With nobody signed in, the query runs with an empty user name.
    std::string username = currentUser ? currentUser->username().value_or("") : "";
    std::string partnerName = partner ? partner->username() : "";
    auto query = MessageRecord::conversationQuery(username, partnerName);
    foundation::Log::format("Searching for messages to/from %@ and %@", username, partnerName);
    auto loading = std::make_shared<LoadingConversation>();
    auto weak = weakAs<MessagesViewController>();
    query->findObjectsInBackground(
        [weak, loading, partner, username](std::optional<backend::Query::Objects> records,
                                           std::optional<backend::Error>) {
            foundation::Log::format("Query resulting in %lu results", records ? records->size() : 0);
            loading->answered = true;
            // failed means the find gave no record list at all; an empty list counts as success
            // with zero messages.
            loading->failed = !records;
            if (auto screen = weak.lock())
                screen->conversationDidArrive(loading, records, partner, username);
        });
    return loading;
}

void MessagesViewController::conversationDidArrive(
    const std::shared_ptr<LoadingConversation>& loading,
    const std::optional<std::vector<std::shared_ptr<backend::Object>>>& records,
    const std::shared_ptr<User>& partner, const std::string& username) {
    for (const auto& record : records.value_or(std::vector<std::shared_ptr<backend::Object>>{})) {
        if (!record)
            continue;
        // The optional equals the name only when the key is present and matches. Own messages get
        // a null sender, and the partner's messages get the partner.
        bool own = record->stringForKey(MessageRecord::SenderKey) == username;
        loading->messages.push_back(Message::createWithUserMessage(
            own ? nullptr : partner, record->stringForKey(MessageRecord::TextKey).value_or("")));
        // Kept parallel to messages, so the screen can recognise its own sent messages by the ids
        // that save returned.
        loading->recordIds.push_back(record->objectId());
    }
    // Only the screen opened with these results, and only while the student is looking at it; a failed
    // find leaves that screen with what it shows.
    auto screen = loading->openedWith.lock();
    auto navigation = navigationController();
    if (screen && !loading->failed && navigation && navigation->visibleViewController() == screen) {
        screen->setLoadedConversation(loading->messages, loading->recordIds);
        screen->reloadTable();
    }
    // The list is reloaded whatever happened to the conversation screen.
    reloadTable();
}

void MessagesViewController::conversationViewControllerDidUpdateConversationWithUser(
    const std::shared_ptr<ConversationViewController>& controller,
    const std::vector<std::shared_ptr<Message>>& conversation, const std::shared_ptr<User>& user) {
    // With no store or no partner there is nothing to file; the list is only reloaded.
    if (!m_messageData || !user) {
        reloadTable();
        return;
    }
    auto& conversations = m_messageData->conversations();
    auto thread = conversation;
    if (controller && !controller->isConversationLoaded()) {
        // The thread never arrived: what the store holds stays, with what was sent there added.
        auto stored = conversations[user->username()];
        for (const auto& message : conversation) {
            if (std::find(stored.begin(), stored.end(), message) == stored.end())
                stored.push_back(message);
        }
        thread = stored;
    }
    // A loaded thread replaces the stored one whole.
    conversations[user->username()] = thread;
    moveToTop(user);
    reloadTable();
}

void MessagesViewController::messageSent(const foundation::Notification& notification) {
    // Posts whose object is not a Message are ignored.
    auto message = std::dynamic_pointer_cast<Message>(notification.object);
    if (!message)
        return;
    auto partner = message->sender();
    // From now on the message is the student's own, also in the poster's hands.
    message->setSender(nullptr);
    if (!m_messageData || !partner)
        return;
    auto& users = m_messageData->contactedUsers();
    auto& conversations = m_messageData->conversations();
    // Listed is checked by user name, because the posted partner may be a different User object
    // than the one in the list.
    bool listed = std::any_of(users.begin(), users.end(), byUsername(partner->username()));
    if (listed) {
        // A conversation left before the store took its first message has filed that message already.
        auto& thread = conversations[partner->username()];
        if (std::find(thread.begin(), thread.end(), message) == thread.end())
            thread.push_back(message);
    } else {
        // A new partner gets a thread holding just this message; moveToTop then adds them to the
        // list.
        conversations[partner->username()] = {message};
    }
    moveToTop(partner);
    reloadTable();
}

// Callers check m_messageData first. Every entry with the partner's name is removed and the given
// object is inserted first: [A, B, C] with C gives [C, A, B].
void MessagesViewController::moveToTop(const std::shared_ptr<User>& partner) {
    auto& users = m_messageData->contactedUsers();
    users.erase(std::remove_if(users.begin(), users.end(), byUsername(partner->username())), users.end());
    users.insert(users.begin(), partner);
}

// --- The search ---

void MessagesViewController::updateSearchResultsForSearchController(
    const std::shared_ptr<ui::SearchController>& searchController) {
    std::string text = searchController ? searchController->searchBar()->text() : std::string();
    // Matching is a case-insensitive substring test on the display name. Empty search text gives
    // no results, and users with empty names never match.
    auto needle = foundation::Text::lowercase(text);
    m_searchResults.clear();
    if (m_messageData && !needle.empty()) {
        for (const auto& user : m_messageData->contactedUsers()) {
            if (user && !user->name().empty() &&
                foundation::Text::lowercase(user->name()).find(needle) != std::string::npos)
                m_searchResults.push_back(user);
        }
    }
    reloadTable();
}

void MessagesViewController::searchBarSelectedScopeButtonIndexDidChange(const std::shared_ptr<ui::SearchBar>&,
                                                                        std::size_t) {
    // A scope change filters again with the same text.
    updateSearchResultsForSearchController(m_searchController);
}

void MessagesViewController::searchBarTextDidBeginEditing(const std::shared_ptr<ui::SearchBar>&) {
    if (auto table = tableView())
        table->setContentInset({20, 0, 0, 0});
    if (auto band = statusBarBackgroundHeight())
        band->setConstant(BandHeightWhileSearching);
    view()->setNeedsUpdateConstraints();
}

void MessagesViewController::searchBarTextDidEndEditing(const std::shared_ptr<ui::SearchBar>&) {
    if (auto table = tableView())
        table->setContentInset({0, 0, 0, 0});
}

void MessagesViewController::didDismissSearchController(const std::shared_ptr<ui::SearchController>&) {
    if (auto band = statusBarBackgroundHeight())
        band->setConstant(0);
    view()->setNeedsUpdateConstraints();
}
