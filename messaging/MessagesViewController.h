#pragma once

#include "messaging/ConversationViewControllerDelegate.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchControllerDelegate.h"
#include "ui/SearchResultsUpdating.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {
class Object;
}
namespace foundation {
struct Notification;
}
namespace graphics {
class Image;
}
namespace ui {
class LayoutConstraint;
class SearchController;
class TableView;
} // namespace ui
class ConversationViewController;
class Message;
class MessageData;
class User;

// The Messages tab: the students the signed-in student has talked to, one row each with name, shared
// classes, the last message and a round picture, filtered by a search bar. A tap opens the conversation
// and loads it from the backend. The screen owns the student's message store and keeps it up to date
// when a conversation opened here is left and when another screen announces a new conversation.
class MessagesViewController : public ui::ViewController,
                               public ui::TableViewDelegate,
                               public ui::TableViewDataSource,
                               public ui::SearchResultsUpdating,
                               public ui::SearchBarDelegate,
                               public ui::SearchControllerDelegate,
                               public ConversationViewControllerDelegate {
public:
    static constexpr double RowHeight = 74;
    static constexpr double BandHeightWhileSearching = 25;
    static inline const std::string CellIdentifier = "MessageTableViewCell";
    static inline const std::string ScreenTitle = "Messages";

    // A conversation's messages as the backend answers them, and the screen opened to show them.
    struct LoadingConversation {
        std::vector<std::shared_ptr<Message>> messages;
        // The record id of each message, in the same order.
        std::vector<std::string> recordIds;
        bool answered = false;
        bool failed = false;
        std::weak_ptr<ConversationViewController> openedWith;
    };

    // Titled "Messages", and hearing "Conversation Began" for its whole life.
    static std::shared_ptr<MessagesViewController> create();
    ~MessagesViewController() override;

    // Creates the student's message store, which starts loading at once; the list reloads when it ends.
    void loadData();
    // How many loads were started, so that a test can check there is exactly one per tab bar.
    std::size_t loadDataCount() const { return m_loadDataCount; }

    const std::shared_ptr<MessageData>& messageData() const { return m_messageData; }
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    const std::vector<std::shared_ptr<User>>& searchResults() const { return m_searchResults; }
    std::shared_ptr<ui::LayoutConstraint> statusBarBackgroundHeight() const {
        return m_statusBarBackgroundHeight.lock();
    }
    const std::shared_ptr<ui::SearchController>& searchController() const { return m_searchController; }
    // The partners the table shows: the search results while searching, else the store's partners.
    const std::vector<std::shared_ptr<User>>& shownUsers() const;

    // View life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // The list of partners.
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>& tableView,
                                               std::size_t section) override;
    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                   const std::shared_ptr<ui::TableViewCell>& cell,
                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                          const ui::IndexPath& indexPath) override;

    // A new conversation screen for the partner, whose thread loads from the backend.
    std::shared_ptr<ConversationViewController> getCVC(const std::shared_ptr<User>& partner);
    // Starts loading the conversation with the partner; the messages arrive in the returned record.
    std::shared_ptr<LoadingConversation> getConversation(const std::shared_ptr<User>& partner);

    // The search.
    void updateSearchResultsForSearchController(
        const std::shared_ptr<ui::SearchController>& searchController) override;
    void searchBarSelectedScopeButtonIndexDidChange(const std::shared_ptr<ui::SearchBar>& searchBar,
                                                    std::size_t index) override;
    void searchBarTextDidBeginEditing(const std::shared_ptr<ui::SearchBar>& searchBar) override;
    void searchBarTextDidEndEditing(const std::shared_ptr<ui::SearchBar>& searchBar) override;
    void didDismissSearchController(const std::shared_ptr<ui::SearchController>& searchController) override;

    // A conversation opened here was left: its thread is filed and its partner moves to the top.
    void conversationViewControllerDidUpdateConversationWithUser(
        const std::shared_ptr<ConversationViewController>& controller,
        const std::vector<std::shared_ptr<Message>>& conversation,
        const std::shared_ptr<User>& user) override;
    // "Conversation Began": the message becomes the student's own and its partner goes to the top.
    void messageSent(const foundation::Notification& notification);

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

protected:
    MessagesViewController() = default;

private:
    void reloadTable();
    void conversationDidArrive(const std::shared_ptr<LoadingConversation>& loading,
                               const std::optional<std::vector<std::shared_ptr<backend::Object>>>& records,
                               const std::shared_ptr<User>& partner, const std::string& username);
    void fetchPicture(const std::shared_ptr<User>& partner);
    void pictureDidArrive(const std::shared_ptr<User>& partner,
                          const std::shared_ptr<graphics::Image>& image);
    void moveToTop(const std::shared_ptr<User>& partner);
    std::string lastMessageWith(const User& partner) const;

    std::shared_ptr<MessageData> m_messageData;
    std::weak_ptr<ui::TableView> m_tableView;
    std::vector<std::shared_ptr<User>> m_searchResults;
    std::weak_ptr<ui::LayoutConstraint> m_statusBarBackgroundHeight;
    std::shared_ptr<ui::SearchController> m_searchController;
    std::size_t m_loadDataCount = 0;
};
