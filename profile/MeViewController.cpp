/*
 * Runs the profile screen: the student's name, a round picture (stored or drawn initials) and the
 * list of classes saved on the device. Each appearance reads the current user again, refreshes the
 * name, picture and list, and reloads the table. In edit mode, rows are picked for a confirmed
 * multi-delete; a swipe deletes one row. Every deletion rewrites m_currentClasses, saves it to the
 * user record and to LocalClassList, and then animates the rows away or reloads. Sheets and
 * pickers reach back to the screen through weak references, and adding a class is handed to the
 * delegate.
 */
#include "profile/MeViewController.h"

#include "backend/User.h"
#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "model/LocalClassList.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"
#include "profile/AddAClassTableViewCell.h"
#include "profile/ProfilePictureStore.h"
#include "shell/AppDelegate.h"
#include "shell/LoginViewController.h"
#include "shell/ShellBarLook.h"
#include "ui/ActionTable.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/OutletTable.h"
#include "ui/ReusableCell.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "widgets/InitialsPicture.h"

#include <functional>
#include <stdexcept>

namespace {

// Used as a localization key first; the localized result is then formatted with the selected
// count.
constexpr const char* DeleteSomeFormat = "Delete (%d)";
constexpr const char* DeleteAllTitle = "Delete All";
constexpr const char* RemoveOneTitle = "Are you sure you want to remove this item?";
constexpr const char* RemoveSeveralTitle = "Are you sure you want to remove these items?";

std::string localized(const std::string& key) {
    return foundation::Bundle::main().localizedString(key);
}

std::shared_ptr<ui::AlertController> actionSheet(const std::string& title) {
    return ui::AlertController::create(title, "", ui::AlertControllerStyle::ActionSheet);
}

// The handler is optional, so a plain "Cancel" or "OK" entry can be added without one; the wrapper
// checks it before calling.
void addAction(ui::AlertController& sheet, const std::string& title, std::function<void()> handler = {}) {
    sheet.addAction(ui::AlertAction::create(title, ui::AlertActionStyle::Default,
                                            [handler = std::move(handler)](const auto&) {
                                                if (handler)
                                                    handler();
                                            }));
}

} // namespace

std::shared_ptr<MeViewController>
MeViewController::createWithDelegate(const std::shared_ptr<MeViewControllerDelegate>& delegate) {
    // The title is set here, before any view is loaded.
    std::shared_ptr<MeViewController> controller(new MeViewController());
    controller->setDelegate(delegate);
    controller->setTitle(ScreenTitle);
    return controller;
}

// Both arguments are ignored: the controller gets no delegate and no title.
std::shared_ptr<MeViewController> MeViewController::createWithNibNameBundle(const std::string&,
                                                                            const foundation::Bundle*) {
    return std::shared_ptr<MeViewController>(new MeViewController());
}

bool MeViewController::bindOutlet(const std::string& name,
                                  const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<MeViewController> table{
        {"tableView", &MeViewController::m_tableView},
        {"editButton", &MeViewController::m_editButton},
        {"addButton", &MeViewController::m_addButton},
        {"deleteButton", &MeViewController::m_deleteButton},
        {"cancelButton", &MeViewController::m_cancelButton},
        {"nameField", &MeViewController::m_nameField},
        {"textImageView", &MeViewController::m_textImageView},
        {"profileImageView", &MeViewController::m_profileImageView},
        {"profilePictureButton", &MeViewController::m_profilePictureButton},
    };
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

ui::ActionHandler MeViewController::actionNamed(const std::string& name) {
    static const ui::ActionTable<MeViewController> table{
        {"editClicked:", &MeViewController::editClicked},
        {"cancelAction:", &MeViewController::cancelAction},
        {"deleteAction:", &MeViewController::deleteAction},
        {"addClassButtonSelected:", &MeViewController::addClassButtonSelected},
        {"addImage:", &MeViewController::addImage},
        {"logOut", &MeViewController::logOut},
    };
    // A name that is not in the table falls back to ViewController.
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

// --- View life cycle ---

void MeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Read here as well, because fetchProfilePicture below needs the user before the first
    // viewWillAppear.
    m_currentUser = backend::User::currentUser();
    // The action name "logOut" is resolved through actionNamed to logOut.
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::create("Log Out", ui::BarButtonItemStyle::Done,
                                                                      sharedAs<ui::Responder>(), "logOut"));
    setUpClassList();
    // Runs at load, from the frame the photo view has at that point.
    makePictureRound();
    fetchProfilePicture();
}

void MeViewController::setUpClassList() {
    auto table = tableView();
    if (!table)
        return;
    table->registerNibForCellReuseIdentifier(CellIdentifier, CellIdentifier);
    if (auto button = deleteButton())
        button->setHidden(true);
    if (auto button = cancelButton())
        button->setHidden(true);
    table->setDelegate(weakAs<ui::TableViewDelegate>());
    table->setDataSource(weakAs<ui::TableViewDataSource>());
    // Outside edit mode no row can be selected. In edit mode several can be, and their count
    // drives the delete button's title.
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setAllowsSelection(false);
    table->setTintColor(graphics::Color::accent());
    // An empty footer view is set on the table.
    table->setTableFooterView(ui::View::create());
    table->setContentInset({0, 0, TableBottomInset, 0});
}

void MeViewController::makePictureRound() {
    auto photo = profileImageView();
    if (!photo)
        return;
    // One radius, from the photo view, for all three: square views become circles.
    double radius = photo->frame().height() / 2;
    // Missing outlets come through as null and are skipped.
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(profilePictureButton()),
          std::static_pointer_cast<ui::View>(textImageView()), std::static_pointer_cast<ui::View>(photo)}) {
        if (!view)
            continue;
        view->layer().setCornerRadius(radius);
        view->layer().setMasksToBounds(true);
        view->layer().setBorderWidth(0);
    }
}

void MeViewController::fetchProfilePicture() {
    if (!m_currentUser)
        return;
    // The screen is not kept alive for its picture; a picture picked meanwhile wins over the fetch.
    std::weak_ptr<MeViewController> weakSelf = sharedAs<MeViewController>();
    auto photo = profileImageView();
    // A zero size is sent when there is no photo view.
    graphics::Size shown = photo ? photo->frame().size : graphics::Size{};
    ProfilePictureStore::fetch(*m_currentUser, shown, [weakSelf](std::shared_ptr<graphics::Image> picture) {
        auto self = weakSelf.lock();
        // Nothing happens if the screen is gone, the fetch found no picture, or a picture is
        // already set.
        if (!self || !picture || self->m_profileImage)
            return;
        self->m_profileImage = std::move(picture);
        self->showProfileImage();
    });
}

void MeViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The user is read again on each appearance, so a change of login shows up here.
    m_currentUser = backend::User::currentUser();
    refreshName();
    // Once a picture exists it is kept across appearances; the initials are drawn only until then.
    if (m_profileImage)
        showProfileImage();
    else
        drawInitials();
    refreshClassList();
}

void MeViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

void MeViewController::refreshName() {
    auto label = nameField();
    if (!label)
        return;
    std::string first, last;
    if (m_currentUser) {
        first = UserRecord::text(*m_currentUser, UserKeys::firstName);
        last = UserRecord::text(*m_currentUser, UserKeys::lastName);
    }
    // First name "Jo" and last name "Smith" give "Jo S.".
    label->setText(foundation::format("%@ %@.", first, foundation::Text::firstCharacter(last)));
}

void MeViewController::showProfileImage() {
    if (auto photo = profileImageView()) {
        photo->setImage(m_profileImage);
        photo->setContentMode(ui::ContentMode::ScaleToFill);
    }
    if (auto initials = textImageView())
        initials->setHidden(true);
}

void MeViewController::drawInitials() {
    auto view = textImageView();
    if (!view)
        return;
    std::string first, last;
    if (m_currentUser) {
        first = UserRecord::text(*m_currentUser, UserKeys::firstName);
        last = UserRecord::text(*m_currentUser, UserKeys::lastName);
    }
    view->setImage(InitialsPicture::draw(InitialsPicture::initialsOf(first, last), view->frame().size,
                                         InitialsFontSize));
    // The drawn initials are centred in the view rather than stretched.
    view->setContentMode(ui::ContentMode::Center);
}

void MeViewController::refreshClassList() {
    // The list is read fresh from the device on each refresh.
    m_currentClasses = LocalClassList().titles();
    // Runs before the reload, so the edit button is already hidden when the list is empty.
    updateButtonsToMatchTableState();
    auto table = tableView();
    if (table)
        table->reloadData();
    // After the reload, which clears the selection, so the title never counts rows no longer selected.
    updateDeleteButtonTitle();
}

// --- Add, picture and log-out ---

void MeViewController::addClassButtonSelected(const ui::Sender&) {
    // Opening the add-a-class screen is left to the delegate.
    if (auto delegate = this->delegate())
        delegate->meViewControllerDidSelectAddClassButton(sharedAs<MeViewController>());
}

void MeViewController::addImage(const ui::Sender&) {
    auto sheet = actionSheet("Add a New Profile Picture");
    std::weak_ptr<MeViewController> weakSelf = sharedAs<MeViewController>();
    // The handlers hold the screen weakly; if it is gone when a choice is made, the choice does
    // nothing.
    addAction(*sheet, "Choose Existing Photo", [weakSelf] {
        if (auto self = weakSelf.lock())
            self->chooseExistingPhoto();
    });
    addAction(*sheet, "Take Photo", [weakSelf] {
        if (auto self = weakSelf.lock())
            self->takePhoto();
    });
    addAction(*sheet, "Cancel");
    presentTinted(sheet);
}

void MeViewController::chooseExistingPhoto() {
    openPicker(ui::ImagePickerControllerSourceType::PhotoLibrary);
}

void MeViewController::takePhoto() {
    openPicker(ui::ImagePickerControllerSourceType::Camera);
}

void MeViewController::openPicker(ui::ImagePickerControllerSourceType sourceType) {
    // A phone without the source offers nothing rather than failing.
    if (!ui::ImagePickerController::isSourceTypeAvailable(sourceType))
        return;
    auto picker = ui::ImagePickerController::create();
    ShellBarLook::apply(*picker);
    // With editing allowed, the picker supplies the edited image, which is the one read when
    // picking finishes.
    picker->setAllowsEditing(true);
    picker->setDelegate(weakAs<ui::ImagePickerControllerDelegate>());
    picker->setSourceType(sourceType);
    if (sourceType == ui::ImagePickerControllerSourceType::Camera)
        picker->setCameraCaptureMode(ui::ImagePickerControllerCameraCaptureMode::Photo);
    presentViewControllerAnimatedCompletion(picker, true, nullptr);
}

void MeViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    const std::shared_ptr<ui::ImagePickerController>& picker, const ui::ImagePickerMediaInfo& info) {
    auto picture = info.editedImage;
    // This covers three failures: no edited image, no user, or a store that returns false. refused
    // is true only for the last, so only a refused store shows the alert; the other two just close
    // the picker.
    if (!picture || !m_currentUser || !ProfilePictureStore::store(*m_currentUser, *picture)) {
        bool refused = picture && m_currentUser;
        std::weak_ptr<MeViewController> weakSelf = sharedAs<MeViewController>();
        // The picture shown before stays; the student hears why once the picker has gone.
        picker->dismissViewControllerAnimatedCompletion(true, [weakSelf, refused] {
            auto self = weakSelf.lock();
            if (self && refused)
                self->presentPictureTooLargeAlert();
        });
        return;
    }
    picker->dismissViewControllerAnimatedCompletion(true, nullptr);
    // Setting m_profileImage also makes a fetch that finishes later leave the new picture alone.
    m_profileImage = picture;
    showProfileImage();
}

void MeViewController::presentPictureTooLargeAlert() {
    auto alert = ui::AlertController::create(PictureTooLargeTitle, PictureTooLargeMessage,
                                             ui::AlertControllerStyle::Alert);
    addAction(*alert, "OK");
    presentTinted(alert);
}

void MeViewController::logOut() {
    auto sheet = actionSheet("Are you sure you want to log out?");
    std::weak_ptr<MeViewController> weakSelf = sharedAs<MeViewController>();
    addAction(*sheet, "Yes, Log Out", [weakSelf] {
        if (auto self = weakSelf.lock())
            self->logOutConfirmed();
    });
    addAction(*sheet, "Cancel");
    presentTinted(sheet);
}

void MeViewController::logOutConfirmed() {
    // The window's root becomes the login screen before the user is logged out.
    auto application = ui::Application::shared();
    auto appDelegate = application ? application->delegateAs<AppDelegate>() : nullptr;
    if (appDelegate) {
        if (auto window = appDelegate->window())
            window->setRootViewController(LoginViewController::create());
    }
    backend::User::logOut();
}

void MeViewController::presentTinted(const std::shared_ptr<ui::ViewController>& sheet) {
    // The tint is set before presenting, so the sheet appears already tinted.
    sheet->view()->setTintColor(graphics::Color::accent());
    presentViewControllerAnimatedCompletion(sheet, true, nullptr);
}

// --- The class list ---

std::size_t MeViewController::tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&,
                                                             std::size_t) {
    // The table has a single section, so the section argument is ignored.
    return m_currentClasses.size();
}

std::shared_ptr<ui::TableViewCell>
MeViewController::tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                 const ui::IndexPath& indexPath) {
    auto cell =
        ui::dequeueOrLoadCell<AddAClassTableViewCell>(*tableView, CellIdentifier, sharedAs<ui::Responder>());
    // The bound check guards against a row index that is past the end of the list.
    if (indexPath.row() < m_currentClasses.size())
        cell->configureCellWithClassName(m_currentClasses[indexPath.row()]);
    return cell;
}

void MeViewController::tableViewWillDisplayCellForRowAtIndexPath(
    const std::shared_ptr<ui::TableView>&, const std::shared_ptr<ui::TableViewCell>& cell,
    const ui::IndexPath&) {
    // Separators run the whole width of the table.
    cell->setSeparatorInset({0, 0, 0, 0});
    // Zero layout margins are set together with the zero separator inset.
    cell->setLayoutMargins({0, 0, 0, 0});
}

void MeViewController::tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                        const ui::IndexPath&) {
    // Selection happens only in edit mode, so the delete button's count follows each tap.
    updateDeleteButtonTitle();
}

void MeViewController::tableViewDidDeselectRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                          const ui::IndexPath&) {
    updateDeleteButtonTitle();
}

ui::TableViewCellEditingStyle
MeViewController::tableViewEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                         const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

void MeViewController::tableViewCommitEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                                    ui::TableViewCellEditingStyle style,
                                                                    const ui::IndexPath& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete)
        return;
    // The count is taken before removal, so deleteRows can check that the table still showed the
    // old list.
    auto previousCount = m_currentClasses.size();
    // An out-of-range row is refused, and then the table is left untouched.
    if (!removeClassesAt({indexPath.row()}))
        return;
    deleteRows({indexPath}, previousCount, ui::TableViewRowAnimation::Fade);
}

// --- The edit mode and its buttons ---

void MeViewController::editClicked(const ui::Sender&) {
    if (auto table = tableView())
        table->setEditingAnimated(!table->isEditing(), true);
    updateDeleteButtonTitle();
    // The delete button's title is refreshed before the buttons are shown.
    updateButtonsToMatchTableState();
}

void MeViewController::cancelAction(const ui::Sender&) {
    if (auto table = tableView())
        table->setEditingAnimated(false, true);
    updateButtonsToMatchTableState();
}

void MeViewController::updateButtonsToMatchTableState() {
    auto table = tableView();
    bool editing = table && table->isEditing();
    auto setHidden = [](const std::shared_ptr<ui::Button>& button, bool hidden) {
        if (button)
            button->setHidden(hidden);
    };
    // For example, the edit button is hidden while editing and whenever the list is empty.
    setHidden(editButton(), editing || m_currentClasses.empty());
    setHidden(deleteButton(), !editing);
    setHidden(cancelButton(), !editing);
    setHidden(addButton(), editing);
}

void MeViewController::updateDeleteButtonTitle() {
    auto button = deleteButton();
    if (!button)
        return;
    auto table = tableView();
    auto selected = table ? table->indexPathsForSelectedRows().size() : 0;
    // With 3 classes, 2 selected rows give "Delete (2)". Either 0 or 3 selected give "Delete All",
    // because an empty selection makes alertSelectedOk clear the whole list.
    if (selected != 0 && selected != m_currentClasses.size())
        button->setTitleForState(foundation::format(localized(DeleteSomeFormat), selected),
                                 ui::ControlState::Normal);
    else
        button->setTitleForState(DeleteAllTitle, ui::ControlState::Normal);
}

void MeViewController::deleteAction(const ui::Sender&) {
    auto table = tableView();
    auto selected = table ? table->indexPathsForSelectedRows().size() : 0;
    // One selected row asks in the singular; none (delete all) or several ask in the plural.
    auto sheet = actionSheet(localized(selected == 1 ? RemoveOneTitle : RemoveSeveralTitle));
    std::weak_ptr<MeViewController> weakSelf = sharedAs<MeViewController>();
    addAction(*sheet, localized("OK"), [weakSelf] {
        if (auto self = weakSelf.lock())
            self->alertSelectedOk();
    });
    addAction(*sheet, localized("Cancel"));
    presentTinted(sheet);
}

void MeViewController::alertSelectedOk() {
    auto table = tableView();
    if (!table)
        return;
    auto selected = table->indexPathsForSelectedRows();
    // An empty selection means the whole list is deleted.
    if (!selected.empty()) {
        // The set sorts the rows and drops duplicates, which removeClassesAt relies on when it
        // checks the largest row.
        std::set<std::size_t> rows;
        for (const auto& indexPath : selected)
            rows.insert(indexPath.row());
        auto previousCount = m_currentClasses.size();
        if (removeClassesAt(rows))
            deleteRows(selected, previousCount, ui::TableViewRowAnimation::Automatic);
    } else {
        // Only the device's list: the home screen's next appearance carries it to the user record.
        m_currentClasses.clear();
        LocalClassList().write(m_currentClasses);
        // The section reload animates the clearing; reloadData below runs on both paths.
        table->reloadSectionsWithRowAnimation({0}, ui::TableViewRowAnimation::Automatic);
    }
    // Edit mode ends after either path.
    table->setEditingAnimated(false, true);
    table->reloadData();
    updateButtonsToMatchTableState();
}

bool MeViewController::removeClassesAt(const std::set<std::size_t>& rows) {
    // The set is sorted, so checking its largest row is enough. One row out of range rejects the
    // whole batch, and nothing is removed.
    if (rows.empty() || *rows.rbegin() >= m_currentClasses.size())
        return false;
    std::vector<std::string> kept;
    // The kept titles stay in their order. For example, ["A", "B", "C"] with rows {0, 2} leaves
    // ["B"].
    for (std::size_t i = 0; i < m_currentClasses.size(); ++i) {
        if (!rows.contains(i))
            kept.push_back(m_currentClasses[i]);
    }
    m_currentClasses = std::move(kept);
    if (m_currentUser) {
        // The user record is saved in the background. The device's list is written and
        // synchronized right away.
        m_currentUser->setObjectForKey(m_currentClasses, UserKeys::currentClasses);
        m_currentUser->saveInBackground();
    }
    LocalClassList classes;
    classes.write(m_currentClasses);
    classes.synchronize();
    return true;
}

void MeViewController::deleteRows(const std::vector<ui::IndexPath>& rows, std::size_t previousCount,
                                  ui::TableViewRowAnimation animation) {
    auto table = tableView();
    if (!table)
        return;
    // A table that did not show the list as it was cannot take the deletion; it reads the list again.
    if (table->numberOfRowsInSection(0) != previousCount) {
        table->reloadData();
        return;
    }
    // The list was already shortened by removeClassesAt, so the table's new row count matches the
    // removal.
    table->deleteRowsAtIndexPathsWithRowAnimation(rows, animation);
}
