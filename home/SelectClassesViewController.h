#pragma once

#include "home/SelectClassesViewControllerDelegate.h"
#include "home/SetLocationStatusViewControllerDelegate.h"
#include "home/UpdateLocationStatusViewControllerDelegate.h"
#include "location/LocationManagerDelegate.h"
#include "location/Position.h"
#include "shell/tvModalNavigationControllerDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextViewDelegate.h"
#include "ui/ViewController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {
class User;
}
namespace foundation {
class Bundle;
}
namespace location {
class LocationManager;
}
namespace places {
class PlaceLikelihood;
class PlacesClient;
class PlacesError;
} // namespace places
namespace ui {
class TableView;
class TableViewCell;
class TapGestureRecognizer;
class TextField;
class TextView;
} // namespace ui

class EnrolledClass;

// The Home tab's root screen. It lists the enrolled classes of the device's local class list; a tap on
// an inactive row activates the class and opens its status for editing, and a status committed there
// publishes the class and its status in the current user's parallel lists "activeClasses" and
// "statuses". A tap on an active row opens the find screen for every active class; an active row's
// button deactivates its class after a confirmation.
//
// It also keeps where the student is: the device's position, stored in the current user at every
// update, and the place name of the location field, filled in from the places client until the
// student types one.
//
// Activation lives only in this screen's memory: a new screen starts with every class inactive, and
// its first appearance publishes empty lists.
class SelectClassesViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public SetLocationStatusViewControllerDelegate,
                                    public tvModalNavigationControllerDelegate,
                                    public UpdateLocationStatusViewControllerDelegate,
                                    public ui::TextViewDelegate,
                                    public ui::TextFieldDelegate,
                                    public location::LocationManagerDelegate {
public:
    static std::shared_ptr<SelectClassesViewController>
    createWithDelegate(const std::shared_ptr<SelectClassesViewControllerDelegate>& delegate);
    // Ignores both arguments: a screen without delegate or title, from its own interface file.
    static std::shared_ptr<SelectClassesViewController>
    createWithNibNameBundle(const std::string& nibName, const foundation::Bundle* bundle);
    ~SelectClassesViewController() override;

    static constexpr double RowHeight = 87;
    // A status holds at most this many UTF-16 code units.
    static constexpr std::uint64_t MaximumStatusLength = 40;
    static inline const std::string NoClassesText = "Go to Me tab to add your classes.";

    // Fields.
    bool autoFillLocation() const { return m_autoFillLocation; }
    void setAutoFillLocation(bool autoFill) { m_autoFillLocation = autoFill; }
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(const std::shared_ptr<ui::TableView>& tableView) { m_tableView = tableView; }
    // Kept, never called.
    std::shared_ptr<SelectClassesViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SelectClassesViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }
    // The local class list as read at the last appearance; row i shows entry i.
    const std::vector<std::string>& currentClasses() const { return m_currentClasses; }
    void setCurrentClasses(const std::vector<std::string>& classes) { m_currentClasses = classes; }
    // The published classes and, at the same positions, their statuses.
    const std::vector<std::string>& activeClassesArr() const { return m_activeClassesArr; }
    void setActiveClassesArr(const std::vector<std::string>& classes) { m_activeClassesArr = classes; }
    const std::vector<std::string>& statuses() const { return m_statuses; }
    void setStatuses(const std::vector<std::string>& statuses) { m_statuses = statuses; }
    // One record per listed class, by title.
    const std::map<std::string, std::shared_ptr<EnrolledClass>>& classInfo() const { return m_classInfo; }
    void setClassInfo(const std::map<std::string, std::shared_ptr<EnrolledClass>>& classInfo) {
        m_classInfo = classInfo;
    }
    // How many classes are marked active. Informative only: it sizes nothing.
    std::uint64_t activeClasses() const { return m_activeClasses; }
    void setActiveClasses(std::uint64_t count) { m_activeClasses = count; }
    // The place name, as last filled in or typed.
    const std::string& location() const { return m_location; }
    void setLocation(const std::string& location) { m_location = location; }
    std::shared_ptr<ui::TextField> locationField() const { return m_locationField.lock(); }
    void setLocationField(const std::shared_ptr<ui::TextField>& field) { m_locationField = field; }
    // The current user taken when the view loaded; every write of this screen goes to it.
    const std::shared_ptr<backend::User>& currentUser() const { return m_currentUser; }
    void setCurrentUser(const std::shared_ptr<backend::User>& user) { m_currentUser = user; }
    const std::shared_ptr<location::LocationManager>& lm() const { return m_lm; }
    void setLm(const std::shared_ptr<location::LocationManager>& manager) { m_lm = manager; }
    // The row whose status is entered right after its activation; -1 for none.
    std::int64_t editCellIndex() const { return m_editCellIndex; }
    void setEditCellIndex(std::int64_t row) { m_editCellIndex = row; }
    // The topmost visible row when the latest activation began; 0 means no scroll back.
    std::int64_t topCellIndex() const { return m_topCellIndex; }
    void setTopCellIndex(std::int64_t row) { m_topCellIndex = row; }
    // Ends editing on a tap anywhere; attached only while a field is edited.
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return m_tapGesture; }
    void setTapGesture(const std::shared_ptr<ui::TapGestureRecognizer>& gesture) { m_tapGesture = gesture; }
    // The latest device position; 0, 0 until the first update.
    const location::Position& coord() const { return m_coord; }
    void setCoord(const location::Position& coord) { m_coord = coord; }

    // View life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void didReceiveMemoryWarning() override;

    // The table.
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>& tableView,
                                               std::size_t section) override;
    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                            const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                   const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                   const std::shared_ptr<ui::TableViewCell>& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                          const ui::IndexPath& indexPath) override;
    // Reloads the rows; then the row being activated, when it shows its status field, starts editing.
    void reloadTable();

    // The status fields of the active rows.
    void textViewDidBeginEditing(const std::shared_ptr<ui::TextView>& textView) override;
    // The return key ends editing; other changes are kept within the status length.
    bool textViewShouldChangeTextInRangeReplacementText(const std::shared_ptr<ui::TextView>& textView,
                                                        ui::TextRange range,
                                                        const std::string& text) override;
    bool isAcceptableTextLength(std::uint64_t length) const;
    // Commits the status (an empty one makes the class inactive again).
    void textViewDidEndEditing(const std::shared_ptr<ui::TextView>& textView) override;

    // Deactivation: the active row's button asks first; "Yes" deactivates.
    void deactivateButtonClicked(const ui::Sender& sender);
    void alertSelectedOkForClass(const std::string& classTitle);
    void showLocationRequiredAlert();
    // Opens the find screen for every active class, with this one highlighted.
    void findTavrinsForClass(const std::string& classTitle);

    // Callbacks of the stand-alone activate and update screens and of the modal shell. Each dismisses
    // what the Home tab presents.
    void setLocationStatusViewControllerDidActivateClassWithLocationAndStatus(
        const std::shared_ptr<SetLocationStatusViewController>& controller, const std::string& classTitle,
        const std::string& location, const std::string& status) override;
    void updateLocationStatusViewControllerDidUpdateClassWithLocationAndStatus(
        const std::shared_ptr<UpdateLocationStatusViewController>& controller, const std::string& classTitle,
        const std::string& location, const std::string& status) override;
    void updateLocationStatusViewControllerDidDeactivateClass(
        const std::shared_ptr<UpdateLocationStatusViewController>& controller,
        const std::string& classTitle) override;
    void didDismissTvModalNavigationController(
        const std::shared_ptr<tvModalNavigationController>& controller) override;

    // Position and place name.
    void locationManagerDidUpdateLocations(const std::shared_ptr<location::LocationManager>& manager,
                                           const std::vector<location::Position>& locations) override;
    void textFieldDidBeginEditing(const std::shared_ptr<ui::TextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<ui::TextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<ui::TextField>& textField) override;

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    SelectClassesViewController() = default;

private:
    // Appearance steps.
    void setUpLocationManager();
    void addRecordsForListedClasses();
    void rebuildPublishedLists();
    void showNoClassesLabelIfEmpty();

    // Rows.
    std::shared_ptr<ui::TableViewCell> activeCellFor(const std::shared_ptr<ui::TableView>& tableView,
                                                     const std::string& classTitle,
                                                     const EnrolledClass& record, std::size_t row);
    std::shared_ptr<ui::TableViewCell> inactiveCellFor(const std::shared_ptr<ui::TableView>& tableView,
                                                       const std::string& classTitle);
    void activateRow(const std::string& classTitle, std::size_t row);
    void showLocationMissingForActivationAlert();
    bool rowExists(std::int64_t row);
    void scrollRowToTop(std::int64_t row);

    // Status editing.
    void commitStatus(const std::string& classTitle, EnrolledClass& record, const std::string& status);
    void showHeadsUpNoticeIfFirstActivation(const std::string& classTitle);

    // The record of a listed class; null when the title has none.
    std::shared_ptr<EnrolledClass> recordFor(const std::string& classTitle) const;
    // The title the row shows; nothing when the row is not one of the listed classes.
    std::optional<std::string> listedTitleAt(std::int64_t row) const;
    // Counts a real change from active to inactive, never below zero.
    void countDeactivation(EnrolledClass& record);
    void presentTinted(const std::shared_ptr<ui::ViewController>& alert);
    void dismissPresentedScreen();

    // The current user, written only when someone is signed in.
    void setUserValue(const std::string& key, const std::vector<std::string>& value);
    void setUserValue(const std::string& key, const std::string& value);
    void saveCurrentUser();

    void attachTapGesture();
    void detachTapGesture();
    void currentPlaceDidFinish(const std::vector<places::PlaceLikelihood>& likelihoods,
                               const std::optional<places::PlacesError>& error);

    std::shared_ptr<places::PlacesClient> m_placesClient;
    bool m_autoFillLocation = false;
    std::weak_ptr<ui::TableView> m_tableView;
    std::weak_ptr<SelectClassesViewControllerDelegate> m_delegate;
    std::vector<std::string> m_currentClasses;
    std::vector<std::string> m_activeClassesArr;
    std::map<std::string, std::shared_ptr<EnrolledClass>> m_classInfo;
    std::uint64_t m_activeClasses = 0;
    std::string m_location;
    std::weak_ptr<ui::TextField> m_locationField;
    std::shared_ptr<backend::User> m_currentUser;
    std::vector<std::string> m_statuses;
    std::shared_ptr<location::LocationManager> m_lm;
    std::int64_t m_editCellIndex = -1;
    std::int64_t m_topCellIndex = 0;
    std::shared_ptr<ui::TapGestureRecognizer> m_tapGesture;
    location::Position m_coord;
    // The class whose status field is being edited, as its tag named it when editing began, so that a
    // row that has since come to show another class is recognised.
    std::optional<std::string> m_statusEditingTitle;
};
