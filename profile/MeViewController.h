#pragma once

#include "profile/MeViewControllerDelegate.h"
#include "ui/ImagePickerControllerDelegate.h"
#include "ui/ImagePickerTypes.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace backend {
class User;
}
namespace foundation {
class Bundle;
}
namespace graphics {
class Image;
}
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
} // namespace ui

// "My Profile", the Me tab's root screen: the student's name ("Ana P."), a round picture (the stored
// photo, or the initials until there is one), the enrolled classes from the device's local class list,
// and "Log Out". The picture button offers a new photo from the library or the camera, stored in the
// user record; the add button asks the delegate (the Me shell) for the add-a-class screen; the list
// removes classes by a swipe or, in its edit mode, several or all at once after a confirmation.
class MeViewController : public ui::ViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<MeViewController>
    createWithDelegate(const std::shared_ptr<MeViewControllerDelegate>& delegate);
    // Ignores both arguments: a screen without delegate or title, from its own interface file.
    static std::shared_ptr<MeViewController> createWithNibNameBundle(const std::string& nibName,
                                                                     const foundation::Bundle* bundle);

    static inline const std::string ScreenTitle = "My Profile";
    static inline const std::string CellIdentifier = "AddAClassTableViewCell";
    static constexpr double InitialsFontSize = 48;
    static constexpr double TableBottomInset = 49;
    // A picture whose PNG data a stored file cannot hold is refused with this alert.
    static inline const std::string PictureTooLargeTitle = "Picture Too Large";
    static inline const std::string PictureTooLargeMessage = "Please choose a smaller picture.";

    // Outlets from the interface file.
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    std::shared_ptr<ui::Button> editButton() const { return m_editButton.lock(); }
    std::shared_ptr<ui::Button> addButton() const { return m_addButton.lock(); }
    std::shared_ptr<ui::Button> deleteButton() const { return m_deleteButton.lock(); }
    std::shared_ptr<ui::Button> cancelButton() const { return m_cancelButton.lock(); }
    std::shared_ptr<ui::Label> nameField() const { return m_nameField.lock(); }
    // The initials picture, over the photo; shown until a photo is.
    std::shared_ptr<ui::ImageView> textImageView() const { return m_textImageView.lock(); }
    std::shared_ptr<ui::ImageView> profileImageView() const { return m_profileImageView.lock(); }
    std::shared_ptr<ui::Button> profilePictureButton() const { return m_profilePictureButton.lock(); }

    // Taken from the backend client when the view loads and again at each appearance.
    const std::shared_ptr<backend::User>& currentUser() const { return m_currentUser; }
    // The photo once fetched or picked; null until then.
    const std::shared_ptr<graphics::Image>& profileImage() const { return m_profileImage; }
    std::shared_ptr<MeViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MeViewControllerDelegate>& delegate) { m_delegate = delegate; }
    // The rows: the local class list as read at the last appearance, less what was removed since.
    const std::vector<std::string>& currentClasses() const { return m_currentClasses; }
    // Kept with the other fields; nothing fills or reads it.
    std::vector<std::string>& cellsSelectedToDelete() { return m_cellsSelectedToDelete; }

    // View life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // Add, picture and log-out.
    void addClassButtonSelected(const ui::Sender& sender);
    // The sheet "Add a New Profile Picture".
    void addImage(const ui::Sender& sender);
    // Each opens the picker on its source; nothing happens when the phone has no such source.
    void chooseExistingPhoto();
    void takePhoto();
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        const std::shared_ptr<ui::ImagePickerController>& picker,
        const ui::ImagePickerMediaInfo& info) override;
    // The sheet "Are you sure you want to log out?".
    void logOut();

    // The class list.
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>& tableView,
                                               std::size_t section) override;
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                   const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                   const std::shared_ptr<ui::TableViewCell>& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                          const ui::IndexPath& indexPath) override;
    void tableViewDidDeselectRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                            const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle
    tableViewEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                           const ui::IndexPath& indexPath) override;
    // The Delete action a swipe reveals removes that one class.
    void tableViewCommitEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                      ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) override;

    // The edit mode and its buttons.
    void editClicked(const ui::Sender& sender);
    void cancelAction(const ui::Sender& sender);
    void updateButtonsToMatchTableState();
    // "Delete (n)" for some of the rows selected, "Delete All" for none or all.
    void updateDeleteButtonTitle();
    // The confirmation; its "OK" runs alertSelectedOk.
    void deleteAction(const ui::Sender& sender);
    // Removes the selected classes, or with none selected empties the list.
    void alertSelectedOk();

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    MeViewController() = default;

private:
    void setUpClassList();
    void makePictureRound();
    void fetchProfilePicture();
    void showProfileImage();
    void drawInitials();
    void refreshName();
    void refreshClassList();

    void openPicker(ui::ImagePickerControllerSourceType sourceType);
    void presentPictureTooLargeAlert();
    void logOutConfirmed();

    // Drops the entries at these positions from currentClasses and writes the list to the local class
    // list and the current user, then saves. False, and nothing written, when a position is not one of
    // the list's.
    bool removeClassesAt(const std::set<std::size_t>& rows);
    // Deletes the rows from the table, or reloads it when the table did not show the old list.
    void deleteRows(const std::vector<ui::IndexPath>& rows, std::size_t previousCount,
                    ui::TableViewRowAnimation animation);
    void presentTinted(const std::shared_ptr<ui::ViewController>& sheet);

    std::weak_ptr<ui::TableView> m_tableView;
    std::weak_ptr<ui::Button> m_editButton;
    std::weak_ptr<ui::Button> m_addButton;
    std::weak_ptr<ui::Button> m_deleteButton;
    std::weak_ptr<ui::Button> m_cancelButton;
    std::weak_ptr<ui::Label> m_nameField;
    std::weak_ptr<ui::ImageView> m_textImageView;
    std::weak_ptr<ui::ImageView> m_profileImageView;
    std::weak_ptr<ui::Button> m_profilePictureButton;
    std::shared_ptr<backend::User> m_currentUser;
    std::shared_ptr<graphics::Image> m_profileImage;
    std::weak_ptr<MeViewControllerDelegate> m_delegate;
    std::vector<std::string> m_currentClasses;
    std::vector<std::string> m_cellsSelectedToDelete;
};
