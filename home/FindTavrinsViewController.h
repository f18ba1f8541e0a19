#pragma once

#include "location/Position.h"
#include "messaging/ConversationViewControllerDelegate.h"
#include "messaging/SendAMessageViewControllerDelegate.h"
#include "picker/PickerViewDataSource.h"
#include "picker/PickerViewDelegate.h"
#include "shell/tvModalNavigationControllerDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {
class Object;
}
namespace picker {
class PickerView;
}
namespace ui {
class TableView;
}
class User;

// The other students active in the signed-in student's active classes, nearest first. The classes are
// asked for once, at creation; the picker then only filters the students found by class, sorts them by
// distance and groups them into distance bands, one table section per band that holds someone. A tap
// on a student opens a new conversation with them.
class FindTavrinsViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public picker::PickerViewDataSource,
                                  public picker::PickerViewDelegate,
                                  public ConversationViewControllerDelegate,
                                  public tvModalNavigationControllerDelegate,
                                  public SendAMessageViewControllerDelegate {
public:
    // Starts the query for every student active in any of the classes; the highlighted class is shown
    // first. An index beyond the list shows the last class.
    static std::shared_ptr<FindTavrinsViewController>
    createWithClassListHighlightedClassIndexCurrentLocation(const std::vector<std::string>& classList,
                                                            std::uint64_t highlightedClassIndex,
                                                            const location::Position& currentLocation);
    ~FindTavrinsViewController() override;

    static constexpr double RowHeight = 73.5;
    static inline const std::string CellIdentifier = "FindTavrinTableViewCell";

    // What the screen was opened with.
    const std::vector<std::string>& classList() const { return m_classes; }
    std::uint64_t highlightedClassIndex() const { return m_startIndex; }
    const location::Position& currentLocation() const { return m_currentLocation; }

    std::shared_ptr<picker::PickerView> horizontalPicker() const { return m_horizontalPicker.lock(); }
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    // One record per other student found, in the order of the results.
    const std::vector<std::shared_ptr<User>>& userData() const { return m_userData; }
    // The students of the selected class, nearest first, and how many fall in the first three bands.
    const std::vector<std::shared_ptr<User>>& visibleUsers() const { return m_visibleUsers; }
    std::uint64_t withinAQuarterMile() const { return m_withinAQuarterMile; }
    std::uint64_t withinHalfAMile() const { return m_withinHalfAMile; }
    std::uint64_t withinAMile() const { return m_withinAMile; }
    // A fixed campus position, set when the view loads; nothing reads it.
    const location::Position& location() const { return m_location; }

    // View life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // The class picker.
    std::size_t numberOfItemsInPickerView(const std::shared_ptr<picker::PickerView>& pickerView) override;
    std::string pickerViewTitleForItem(const std::shared_ptr<picker::PickerView>& pickerView,
                                       std::size_t item) override;
    graphics::Size pickerViewMarginForItem(const std::shared_ptr<picker::PickerView>& pickerView,
                                           std::size_t item) override;
    void pickerViewDidSelectItem(const std::shared_ptr<picker::PickerView>& pickerView,
                                 std::size_t item) override;

    // The student table.
    std::size_t numberOfSectionsInTableView(const std::shared_ptr<ui::TableView>& tableView) override;
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>& tableView,
                                               std::size_t section) override;
    std::optional<std::string>
    tableViewTitleForHeaderInSection(const std::shared_ptr<ui::TableView>& tableView,
                                     std::size_t section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(const std::shared_ptr<ui::TableView>& tableView,
                                                              std::size_t section) override;
    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                            const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                          const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                   const std::shared_ptr<ui::TableViewCell>& cell,
                                                   const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle
    tableViewEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                           const ui::IndexPath& indexPath) override;

    // Swipes on the table: left shows the next class, right the previous one; nothing at the ends.
    void decreasePicker();
    void increasePicker();

    // A conversation opened here was left: two or more messages announce that it began.
    void conversationViewControllerDidUpdateConversationWithUser(
        const std::shared_ptr<ConversationViewController>& controller,
        const std::vector<std::shared_ptr<Message>>& conversation,
        const std::shared_ptr<User>& user) override;
    void didDismissTvModalNavigationController(
        const std::shared_ptr<tvModalNavigationController>& controller) override;
    // The compose screen's "OK": the screen goes and the message is stored; once the store has it, it is
    // announced.
    void sendAMessageViewControllerDidContactUserWithMessage(
        const std::shared_ptr<SendAMessageViewController>& controller, const std::shared_ptr<User>& user,
        const std::string& message) override;

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    FindTavrinsViewController() = default;

private:
    struct Band {
        std::string title;
        std::uint64_t count;
    };

    void startQuery();
    void resultsDidArrive(const std::vector<std::shared_ptr<backend::Object>>& results,
                          const std::optional<std::string>& currentUsername);
    void fetchPicture(const backend::Object& record, const std::shared_ptr<User>& user);
    void rebuildRowsForClass(const std::string& classTitle);
    void reloadTable();
    // The bands that hold someone, in band order: the table's sections.
    std::vector<Band> shownBands() const;
    // The student on that row; null for a row the table no longer has.
    std::shared_ptr<User> userAt(const std::shared_ptr<ui::TableView>& tableView,
                                 const ui::IndexPath& indexPath);
    static std::string rowTitle(const User& user);
    std::string statusFor(const User& user) const;
    void selectClassAt(std::size_t index, bool animated);
    void dismissPresentedScreen();
    static void postConversationBegan(const std::shared_ptr<User>& user, const std::string& text);

    bool m_firstAppearance = false;
    std::uint64_t m_startIndex = 0;
    std::weak_ptr<picker::PickerView> m_horizontalPicker;
    std::vector<std::string> m_classes;
    std::weak_ptr<ui::TableView> m_tableView;
    std::vector<std::shared_ptr<User>> m_userData;
    location::Position m_location;
    std::vector<std::shared_ptr<User>> m_visibleUsers;
    std::uint64_t m_withinHalfAMile = 0;
    std::uint64_t m_withinAQuarterMile = 0;
    std::uint64_t m_withinAMile = 0;
    location::Position m_currentLocation;
    // The class the rows were last built for: every row's status belongs to it.
    std::string m_shownClass;
};
