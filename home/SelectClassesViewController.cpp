/*
 * Runs the home screen: the student's classes from the local class list, one row per class, active
 * rows with an editable status and inactive rows with a title only. Each listed title has an
 * EnrolledClass record in m_classInfo, and the record's active flag decides which row it gets. The
 * row index into m_currentClasses links rows, button and field tags, and records. viewWillAppear
 * re-syncs the records with the list, rebuilds the published active-class and status lists and
 * saves them to the current user. A location manager and a places client keep the position current
 * and fill the place field until the student types one.
 */
#include "home/SelectClassesViewController.h"

#include "backend/User.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "home/EnrolledClass.h"
#include "home/FindTavrinsViewController.h"
#include "home/PlaceNameChooser.h"
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesTableViewCellUnselected.h"
#include "location/LocationManager.h"
#include "model/LocalClassList.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"
#include "places/PlacesClient.h"
#include "ui/ActionTable.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/OutletTable.h"
#include "ui/ReusableCell.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "widgets/MultiLineFieldTextView.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Each identifier is also its interface file name; viewDidLoad registers only the inactive one,
// and the active one is loaded through dequeueOrLoadCell.
const std::string ActiveCellIdentifier = "SelectClassesSelectedWithTextFieldTableViewCell";
const std::string InactiveCellIdentifier = "SelectClassesTableViewCellUnselected";
const std::string ScreenTitle = "Tavrin";

// While a status is edited, the table may scroll its row to the top even when it is near the end.
constexpr double StatusEditingVisibleHeight = 73;
// Below the table's last row: room for the tab bar and the place field under the table, so that every
// row can be scrolled up into view and tapped. Editing a status changes it for a while and puts it back.
constexpr double LoadedBottomInset = 109;

// Linear search; rebuildPublishedLists calls it once per record, so its cost is records times
// listed classes.
bool contains(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

} // namespace

std::shared_ptr<SelectClassesViewController> SelectClassesViewController::createWithDelegate(
    const std::shared_ptr<SelectClassesViewControllerDelegate>& delegate) {
    // Only this creator sets the delegate and the title; createWithNibNameBundle ignores both
    // arguments and sets neither.
    std::shared_ptr<SelectClassesViewController> controller(new SelectClassesViewController());
    controller->setDelegate(delegate);
    controller->setTitle(ScreenTitle);
    return controller;
}

std::shared_ptr<SelectClassesViewController>
SelectClassesViewController::createWithNibNameBundle(const std::string&, const foundation::Bundle*) {
    return std::shared_ptr<SelectClassesViewController>(new SelectClassesViewController());
}

SelectClassesViewController::~SelectClassesViewController() = default;

bool SelectClassesViewController::bindOutlet(const std::string& name,
                                             const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<SelectClassesViewController> table{
        {"tableView", &SelectClassesViewController::m_tableView},
        {"locationField", &SelectClassesViewController::m_locationField},
    };
    // Names this table does not know go to the base controller.
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

ui::ActionHandler SelectClassesViewController::actionNamed(const std::string& name) {
    static const ui::ActionTable<SelectClassesViewController> table{
        {"deactivateButtonClicked:", &SelectClassesViewController::deactivateButtonClicked},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    // Unknown actions fall back to the base controller.
    return ViewController::actionNamed(name);
}

// --- View life cycle ---

void SelectClassesViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    m_placesClient = places::PlacesClient::create();
    // A fresh load starts with no place and with auto-fill on, so the first place lookup may fill
    // the field.
    m_location = "";
    m_autoFillLocation = true;
    m_currentUser = backend::User::currentUser();
    // The recognizer is created once here but is added to the view only while a field is being
    // edited; a tap then sends endEditing: to the view.
    m_tapGesture = ui::TapGestureRecognizer::createWithTargetAction(view(), "endEditing:");
    if (auto table = tableView()) {
        table->registerNibForCellReuseIdentifier(InactiveCellIdentifier, InactiveCellIdentifier);
        table->setContentInset({0, 0, LoadedBottomInset, 0});
        table->setDelegate(weakAs<ui::TableViewDelegate>());
        table->setDataSource(weakAs<ui::TableViewDataSource>());
        table->setTableFooterView(ui::View::create());
    }
    // Records and published lists start empty; viewWillAppear fills them from the local class
    // list.
    m_classInfo.clear();
    m_activeClassesArr.clear();
    m_statuses.clear();
    // A value of -1 means no row is waiting for its status field to be focused.
    m_editCellIndex = -1;
    if (auto field = locationField())
        field->setDelegate(weakAs<ui::TextFieldDelegate>());
}

void SelectClassesViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // A new manager is built on every appearance.
    setUpLocationManager();
    // The screen's own item: it is the bar's top item whenever this screen is shown.
    navigationItem()->setTitle(ScreenTitle);
    // The local list is read again on each appearance; its order is the row order.
    m_currentClasses = LocalClassList().titles();
    setUserValue(UserKeys::currentClasses, m_currentClasses);
    // Records are added before the rebuild because the rebuild both drops records of unlisted
    // classes and reads the active flags of the records that remain.
    addRecordsForListedClasses();
    rebuildPublishedLists();
    setUserValue(UserKeys::activeClasses, m_activeClassesArr);
    setUserValue(UserKeys::statuses, m_statuses);
    // The three user values are set first and then saved in one background save.
    saveCurrentUser();
    showNoClassesLabelIfEmpty();
    if (auto field = locationField()) {
        field->layer().setBorderColor(graphics::Color::accent().withAlpha(0.2));
        // Shows m_location, which an activate or update callback, auto-fill or earlier typing may
        // have set.
        field->setText(m_location);
    }
    reloadTable();
}

void SelectClassesViewController::setUpLocationManager() {
    // The previous manager goes with its updates.
    m_lm = location::LocationManager::create();
    m_lm->requestWhenInUseAuthorization();
    m_lm->setDelegate(sharedAs<location::LocationManagerDelegate>());
    m_lm->setDesiredAccuracy(location::LocationManager::accuracyBest);
    m_lm->setDistanceFilter(location::LocationManager::distanceFilterNone);
    m_lm->startMonitoringSignificantLocationChanges();
    // The manager is stopped before being started, so updates begin on this manager after the
    // preceding setup calls.
    m_lm->stopUpdatingLocation();
    m_lm->startUpdatingLocation();
}

void SelectClassesViewController::addRecordsForListedClasses() {
    for (const auto& title : m_currentClasses) {
        // Only titles without a record get a new one; existing records keep their active flag and
        // status across appearances.
        if (!m_classInfo.count(title))
            m_classInfo.emplace(title, EnrolledClass::createWithClass(title));
    }
}

// Recomputes the active count and two parallel lists, titles and statuses, at matching positions,
// in m_classInfo's iteration order rather than row order.
void SelectClassesViewController::rebuildPublishedLists() {
    m_activeClasses = 0;
    m_activeClassesArr.clear();
    m_statuses.clear();
    // Erasing returns the next iterator, so the loop stays valid. For example, with listed classes
    // A and B and records A (active, "x"), B (inactive) and C, record C is erased and the result
    // is count 1, titles [A] and statuses ["x"].
    for (auto entry = m_classInfo.begin(); entry != m_classInfo.end();) {
        const auto& [title, record] = *entry;
        if (!contains(m_currentClasses, title)) {
            entry = m_classInfo.erase(entry);
            continue;
        }
        if (record->active()) {
            m_activeClassesArr.push_back(title);
            m_statuses.push_back(record->status());
            ++m_activeClasses;
        }
        ++entry;
    }
}

void SelectClassesViewController::showNoClassesLabelIfEmpty() {
    auto table = tableView();
    if (!table)
        return;
    // With classes listed, any earlier no-classes label is removed.
    if (!m_currentClasses.empty()) {
        table->setBackgroundView(nullptr);
        return;
    }
    auto bounds = table->bounds();
    // The label takes the table's bounds as they are at this moment.
    auto label = ui::Label::create({0, 0, bounds.width(), bounds.height()});
    label->setText(NoClassesText);
    label->setFont(graphics::Font("HelveticaNeue-Light", 18));
    label->setTextColor(graphics::Color::midGrey());
    label->setTextAlignment(graphics::TextAlignment::Center);
    table->setBackgroundView(label);
}

void SelectClassesViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    if (auto table = tableView()) {
        // Zero insets and margins let separators run edge to edge; each cell gets the same values
        // in tableViewWillDisplayCellForRowAtIndexPath.
        table->setSeparatorInset({0, 0, 0, 0});
        table->setLayoutMargins({0, 0, 0, 0});
    }
}

void SelectClassesViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

// --- The table ---

std::size_t SelectClassesViewController::tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&,
                                                                        std::size_t section) {
    // One section, with every listed class as a row, active or not.
    return section == 0 ? m_currentClasses.size() : 0;
}

double SelectClassesViewController::tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                                     const ui::IndexPath&) {
    return RowHeight;
}

std::shared_ptr<ui::TableViewCell>
SelectClassesViewController::tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                            const ui::IndexPath& indexPath) {
    // A row of a list that changed before the table was reloaded shows nothing until the reload.
    auto title = listedTitleAt(static_cast<std::int64_t>(indexPath.row()));
    if (!title)
        return inactiveCellFor(tableView, "");
    auto record = recordFor(*title);
    // A title without a record is shown as inactive.
    if (record && record->active())
        return activeCellFor(tableView, *title, *record, indexPath.row());
    return inactiveCellFor(tableView, *title);
}

std::shared_ptr<ui::TableViewCell>
SelectClassesViewController::activeCellFor(const std::shared_ptr<ui::TableView>& tableView,
                                           const std::string& classTitle, const EnrolledClass& record,
                                           std::size_t row) {
    auto cell = ui::dequeueOrLoadCell<SelectClassesSelectedWithTextFieldTableViewCell>(
        *tableView, ActiveCellIdentifier, sharedAs<ui::Responder>());
    if (auto field = cell->statusLabel())
        field->setDelegate(weakAs<ui::TextViewDelegate>());
    if (auto button = cell->activeButton()) {
        // The tag is the row; deactivateButtonClicked maps it back to a title through
        // listedTitleAt.
        button->setTag(static_cast<int>(row));
        button->addTargetActionForControlEvents(sharedAs<ui::Responder>(),
                                                "deactivateButtonClicked:", ui::ControlEvents::TouchUpInside);
    }
    cell->configureCellWithStatusWithIndex(classTitle, record.status(), row);
    // The row just activated from a tap gets the keyboard as soon as its cell is built.
    if (m_editCellIndex == static_cast<std::int64_t>(row)) {
        if (auto field = cell->statusLabel())
            field->becomeFirstResponder();
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell>
SelectClassesViewController::inactiveCellFor(const std::shared_ptr<ui::TableView>& tableView,
                                             const std::string& classTitle) {
    auto cell = ui::dequeueOrLoadCell<SelectClassesTableViewCellUnselected>(
        *tableView, InactiveCellIdentifier, sharedAs<ui::Responder>());
    cell->configureCell(classTitle);
    return cell;
}

void SelectClassesViewController::tableViewWillDisplayCellForRowAtIndexPath(
    const std::shared_ptr<ui::TableView>&, const std::shared_ptr<ui::TableViewCell>& cell,
    const ui::IndexPath&) {
    cell->setSeparatorInset({0, 0, 0, 0});
    cell->setLayoutMargins({0, 0, 0, 0});
}

void SelectClassesViewController::tableViewDidSelectRowAtIndexPath(
    const std::shared_ptr<ui::TableView>& tableView, const ui::IndexPath& indexPath) {
    // The type of the tapped cell decides what happens. Active rows check m_location, while
    // inactive rows check the field's current text, and the two can differ while the field is
    // being edited.
    auto cell = tableView->cellForRowAtIndexPath(indexPath);
    if (auto active = std::dynamic_pointer_cast<SelectClassesSelectedWithTextFieldTableViewCell>(cell)) {
        if (m_location.empty())
            showLocationRequiredAlert();
        else
            findTavrinsForClass(active->getName());
    } else if (auto inactive = std::dynamic_pointer_cast<SelectClassesTableViewCellUnselected>(cell)) {
        auto field = locationField();
        if (!field || field->text().empty())
            showLocationMissingForActivationAlert();
        else
            activateRow(inactive->getName(), indexPath.row());
    }
    // The table always reloads, so a newly activated row is redrawn as active and reloadTable can
    // focus its status field.
    reloadTable();
}

// Marks the record active and remembers the row to focus and the topmost visible row to return to
// after editing. The status stays as it was; if editing then ends with an empty field, the class
// is deactivated again. A title without a record changes nothing.
void SelectClassesViewController::activateRow(const std::string& classTitle, std::size_t row) {
    auto record = recordFor(classTitle);
    if (!record)
        return;
    if (!record->active()) {
        record->setActive(true);
        ++m_activeClasses;
    }
    m_editCellIndex = static_cast<std::int64_t>(row);
    m_topCellIndex = 0;
    if (auto table = tableView()) {
        // The smallest visible row index; for example, with rows 3, 4 and 5 visible,
        // m_topCellIndex becomes 3.
        auto visible = table->indexPathsForVisibleRows();
        if (!visible.empty())
            m_topCellIndex =
                static_cast<std::int64_t>(std::min_element(visible.begin(), visible.end())->row());
    }
}

void SelectClassesViewController::showLocationMissingForActivationAlert() {
    auto alert =
        ui::AlertController::create("You must enter a location before becoming available in your classes.",
                                    "", ui::AlertControllerStyle::Alert);
    auto weakSelf = weakAs<SelectClassesViewController>();
    // OK moves the focus to the location field. The weak capture means the action does nothing
    // once the screen has gone.
    alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::Default, [weakSelf](const auto&) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (auto field = self->locationField())
            field->becomeFirstResponder();
    }));
    presentTinted(alert);
}

void SelectClassesViewController::reloadTable() {
    auto table = tableView();
    if (!table)
        return;
    table->reloadData();
    // With no pending edit row the method stops after the reload; otherwise it focuses that row's
    // status field.
    if (!rowExists(m_editCellIndex))
        return;
    // Layout runs first so that the edited row's cell exists when it is fetched.
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<SelectClassesSelectedWithTextFieldTableViewCell>(
        table->cellForRowAtIndexPath({static_cast<std::size_t>(m_editCellIndex), 0}));
    if (!cell)
        return;
    if (auto field = cell->statusLabel())
        field->becomeFirstResponder();
}

bool SelectClassesViewController::rowExists(std::int64_t row) {
    // Checks against the listed classes only; scrollRowToTop also checks the table's own row
    // count, which can differ until the next reload.
    return row >= 0 && static_cast<std::uint64_t>(row) < m_currentClasses.size();
}

void SelectClassesViewController::scrollRowToTop(std::int64_t row) {
    auto table = tableView();
    if (!table || !rowExists(row) || static_cast<std::size_t>(row) >= table->numberOfRowsInSection(0))
        return;
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({static_cast<std::size_t>(row), 0},
                                                          ui::TableViewScrollPosition::Top, true);
}

// --- Status editing ---

void SelectClassesViewController::textViewDidBeginEditing(const std::shared_ptr<ui::TextView>& textView) {
    attachTapGesture();
    // The title is captured now and compared when editing ends, so a status is committed only to
    // the class it was typed for.
    m_statusEditingTitle = listedTitleAt(textView->tag());
    textView->layer().setBorderColor(graphics::Color::midGrey());
    textView->layer().setBorderWidth(2);
    if (auto table = tableView())
        table->setContentInset({0, 0, table->frame().height() - StatusEditingVisibleHeight, 0});
    // Scrolls only when m_editCellIndex names a row; an edit that did not come from activateRow
    // leaves it at -1.
    scrollRowToTop(m_editCellIndex);
}

bool SelectClassesViewController::textViewShouldChangeTextInRangeReplacementText(
    const std::shared_ptr<ui::TextView>& textView, ui::TextRange range, const std::string& text) {
    // Return ends editing instead of inserting a line break.
    if (text == "\n") {
        textView->resignFirstResponder();
        return false;
    }
    // Lengths are counted in UTF-16 units. The replaced length is clamped to the current length,
    // so the subtraction cannot underflow.
    std::uint64_t current = foundation::Text::utf16Length(textView->text());
    std::uint64_t replaced = std::min<std::uint64_t>(range.length, current);
    // For example, with 58 units present, replacing 2 units with 4 gives 60 and is accepted, while
    // replacing them with 5 gives 61 and is refused.
    return isAcceptableTextLength(current - replaced + foundation::Text::utf16Length(text));
}

bool SelectClassesViewController::isAcceptableTextLength(std::uint64_t length) const {
    // The limit is inclusive: exactly 60 units are allowed.
    return length <= MaximumStatusLength;
}

void SelectClassesViewController::textViewDidEndEditing(const std::shared_ptr<ui::TextView>& textView) {
    detachTapGesture();
    if (auto table = tableView())
        table->setContentInset({0, 0, LoadedBottomInset, 0});
    // Row 0 is never scrolled back to, because 0 is also the value when no rows were visible.
    if (m_topCellIndex != 0)
        scrollRowToTop(m_topCellIndex);
    textView->layer().setBorderColor(graphics::Color::rgb255(240, 240, 240));
    textView->layer().setBorderWidth(0);
    // The pending edit row is cleared before the commit's reload, so that reload does not focus
    // the field again.
    m_editCellIndex = -1;

    // The row may no longer show the class whose status was being edited (the list changed on the Me
    // tab, or the row was reused): then nothing is committed.
    auto editedTitle = std::exchange(m_statusEditingTitle, std::nullopt);
    auto title = listedTitleAt(textView->tag());
    auto record = title ? recordFor(*title) : nullptr;
    // Comparing the optionals also rejects an edit whose start title was never captured.
    if (!record || title != editedTitle)
        return;
    // An empty status deactivates the class. Only the record and the count change here; the
    // published lists keep the title until they are next rebuilt or edited.
    if (textView->text().empty()) {
        countDeactivation(*record);
        record->setActive(false);
        reloadTable();
        return;
    }
    commitStatus(*title, *record, textView->text());
}

void SelectClassesViewController::commitStatus(const std::string& classTitle, EnrolledClass& record,
                                               const std::string& status) {
    record.setStatus(status);
    // The title and status lists are parallel, so the position found in one indexes the other.
    auto published = std::find(m_activeClassesArr.begin(), m_activeClassesArr.end(), classTitle);
    if (published != m_activeClassesArr.end()) {
        auto position = static_cast<std::size_t>(published - m_activeClassesArr.begin());
        if (position < m_statuses.size())
            m_statuses[position] = status;
        // A class already published rewrites only the statuses key.
        setUserValue(UserKeys::statuses, m_statuses);
    } else {
        // A class not yet published is appended to both lists at the same position, and both keys
        // are written.
        m_activeClassesArr.push_back(classTitle);
        m_statuses.push_back(status);
        setUserValue(UserKeys::activeClasses, m_activeClassesArr);
        setUserValue(UserKeys::statuses, m_statuses);
    }
    reloadTable();
    // The notice is shown after the reload; the save comes last, after the notice has set its
    // flag.
    showHeadsUpNoticeIfFirstActivation(classTitle);
    saveCurrentUser();
}

void SelectClassesViewController::showHeadsUpNoticeIfFirstActivation(const std::string& classTitle) {
    // Only an account that says it has never activated gets the notice; one without the key does not.
    if (!m_currentUser || m_currentUser->booleanForKey(UserKeys::hasPreviouslyActivated) != false)
        return;
    // The flag is set before the notice is shown, so the notice appears at most once per account.
    m_currentUser->setObjectForKey(true, UserKeys::hasPreviouslyActivated);
    auto notice = ui::AlertController::create(
        "Heads Up!",
        foundation::format(
            "You and your status are now visible to other Tavrins in %@, as indicated by a purple check!",
            classTitle),
        ui::AlertControllerStyle::Alert);
    notice->addAction(ui::AlertAction::create("Got it!", ui::AlertActionStyle::Default));
    presentTinted(notice);
}

// --- Deactivation and the find screen ---

void SelectClassesViewController::deactivateButtonClicked(const ui::Sender& sender) {
    // The sender's tag is its row. The title is copied into the Yes action, so the choice stays
    // tied to that class even if rows move before the answer.
    auto button = std::dynamic_pointer_cast<ui::View>(sender);
    auto title = button ? listedTitleAt(button->tag()) : std::nullopt;
    if (!title)
        return;
    auto sheet = ui::AlertController::create(foundation::format("Done working on %@?", *title), "",
                                             ui::AlertControllerStyle::ActionSheet);
    auto weakSelf = weakAs<SelectClassesViewController>();
    sheet->addAction(
        ui::AlertAction::create("Yes", ui::AlertActionStyle::Default, [weakSelf, title](const auto&) {
            if (auto self = weakSelf.lock())
                self->alertSelectedOkForClass(*title);
        }));
    // No only closes the sheet.
    sheet->addAction(ui::AlertAction::create("No", ui::AlertActionStyle::Default));
    presentTinted(sheet);
}

void SelectClassesViewController::alertSelectedOkForClass(const std::string& classTitle) {
    auto record = recordFor(classTitle);
    if (!record)
        return;
    // The count is lowered before the flag is cleared, because countDeactivation lowers it only
    // for a record that is still active.
    countDeactivation(*record);
    record->setActive(false);
    record->setStatus("");
    auto published = std::find(m_activeClassesArr.begin(), m_activeClassesArr.end(), classTitle);
    // The title and its status are removed at the same position, which keeps the two lists
    // parallel. The lists are then written and saved even if the title was not published.
    if (published != m_activeClassesArr.end()) {
        auto position = published - m_activeClassesArr.begin();
        if (static_cast<std::size_t>(position) < m_statuses.size())
            m_statuses.erase(m_statuses.begin() + position);
        m_activeClassesArr.erase(published);
    }
    setUserValue(UserKeys::activeClasses, m_activeClassesArr);
    setUserValue(UserKeys::statuses, m_statuses);
    saveCurrentUser();
    reloadTable();
}

void SelectClassesViewController::showLocationRequiredAlert() {
    auto alert = ui::AlertController::create("A location is required.",
                                             "Please enter your current location in the location field.",
                                             ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::Default));
    presentTinted(alert);
}

void SelectClassesViewController::findTavrinsForClass(const std::string& classTitle) {
    // The active flags decide, not the published lists.
    std::vector<std::string> classList;
    for (const auto& [title, record] : m_classInfo) {
        if (record->active())
            classList.push_back(title);
    }
    // The sort is case-insensitive and stable, so titles that compare equal keep m_classInfo's
    // order.
    std::stable_sort(classList.begin(), classList.end(), [](const std::string& a, const std::string& b) {
        return foundation::Text::localizedCaseInsensitiveCompare(a, b) < 0;
    });
    auto highlighted = std::find(classList.begin(), classList.end(), classTitle);
    // If the tapped class is not active, nothing is pushed.
    if (highlighted == classList.end())
        return;
    auto finder = FindTavrinsViewController::createWithClassListHighlightedClassIndexCurrentLocation(
        classList, static_cast<std::uint64_t>(highlighted - classList.begin()), m_coord);
    if (auto navigation = navigationController())
        navigation->pushViewControllerAnimated(finder, true);
}

// --- Callbacks of the activate and update screens and of the modal shell ---

void SelectClassesViewController::setLocationStatusViewControllerDidActivateClassWithLocationAndStatus(
    const std::shared_ptr<SetLocationStatusViewController>&, const std::string& classTitle,
    const std::string& location, const std::string& status) {
    // The location, status and flag are updated here, but the count and published lists are not;
    // rebuildPublishedLists recomputes them from the flags.
    m_location = location;
    if (auto record = recordFor(classTitle)) {
        record->setStatus(status);
        record->setActive(true);
    }
    dismissPresentedScreen();
}

void SelectClassesViewController::updateLocationStatusViewControllerDidUpdateClassWithLocationAndStatus(
    const std::shared_ptr<UpdateLocationStatusViewController>&, const std::string& classTitle,
    const std::string& location, const std::string& status) {
    m_location = location;
    // An update changes only the status; the active flag stays as it was.
    if (auto record = recordFor(classTitle))
        record->setStatus(status);
    dismissPresentedScreen();
}

void SelectClassesViewController::updateLocationStatusViewControllerDidDeactivateClass(
    const std::shared_ptr<UpdateLocationStatusViewController>&, const std::string& classTitle) {
    if (auto record = recordFor(classTitle)) {
        // The count is lowered before the flag is cleared, as in the other deactivation paths.
        countDeactivation(*record);
        record->setActive(false);
        record->setStatus("");
    }
    dismissPresentedScreen();
}

void SelectClassesViewController::didDismissTvModalNavigationController(
    const std::shared_ptr<tvModalNavigationController>&) {
    dismissPresentedScreen();
}

// --- Position and place name ---

void SelectClassesViewController::locationManagerDidUpdateLocations(
    const std::shared_ptr<location::LocationManager>&, const std::vector<location::Position>& locations) {
    // An empty update changes nothing; otherwise the last entry becomes the current position.
    if (locations.empty())
        return;
    m_coord = locations.back();
    // The position is written to the user record but not saved here; a later save publishes it.
    if (m_currentUser)
        UserRecord::setPosition(*m_currentUser, m_coord);
    // A place lookup is made only while auto-fill is on.
    if (!m_autoFillLocation || !m_placesClient)
        return;
    auto weakSelf = weakAs<SelectClassesViewController>();
    // The weak capture means a reply that arrives after the screen has gone is dropped.
    m_placesClient->currentPlace([weakSelf](const std::vector<places::PlaceLikelihood>& likelihoods,
                                            const std::optional<places::PlacesError>& error) {
        if (auto self = weakSelf.lock())
            self->currentPlaceDidFinish(likelihoods, error);
    });
}

void SelectClassesViewController::currentPlaceDidFinish(
    const std::vector<places::PlaceLikelihood>& likelihoods,
    const std::optional<places::PlacesError>& error) {
    if (error) {
        // On error the lookup is logged and the user is still saved, which publishes the position
        // stored when the update arrived.
        foundation::Log::format("Current Place error %@", error->localizedDescription());
        saveCurrentUser();
        return;
    }
    // The student has started typing a place since the request went out.
    if (!m_autoFillLocation)
        return;
    auto name = PlaceNameChooser::chooseFrom(likelihoods);
    // If no place qualifies, the field and m_location keep their current values.
    if (!name)
        return;
    m_location = *name;
    if (auto field = locationField())
        field->setText(*name);
    setUserValue(UserKeys::locationName, *name);
    saveCurrentUser();
}

void SelectClassesViewController::textFieldDidBeginEditing(const std::shared_ptr<ui::TextField>& textField) {
    textField->layer().setBorderWidth(2);
    textField->layer().setCornerRadius(5);
    textField->layer().setBorderColor(graphics::Color::midGrey());
    // Auto-fill stops as soon as the student starts typing; textFieldDidEndEditing turns it back
    // on only if the field is left empty.
    m_autoFillLocation = false;
    attachTapGesture();
}

bool SelectClassesViewController::textFieldShouldReturn(const std::shared_ptr<ui::TextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

void SelectClassesViewController::textFieldDidEndEditing(const std::shared_ptr<ui::TextField>& textField) {
    textField->layer().setBorderWidth(1);
    textField->layer().setCornerRadius(5);
    textField->layer().setBorderColor(graphics::Color::accent().withAlpha(0.2));
    detachTapGesture();
    // Whatever the field holds, including an empty string, becomes the location and is published.
    m_location = textField->text();
    m_autoFillLocation = m_location.empty();
    setUserValue(UserKeys::locationName, m_location);
    saveCurrentUser();
}

// --- Helpers ---

std::shared_ptr<EnrolledClass> SelectClassesViewController::recordFor(const std::string& classTitle) const {
    auto found = m_classInfo.find(classTitle);
    return found == m_classInfo.end() ? nullptr : found->second;
}

std::optional<std::string> SelectClassesViewController::listedTitleAt(std::int64_t row) const {
    // Tags are ints, so negative rows reach this check as well; both negative and past-the-end
    // rows give nothing.
    if (row < 0 || static_cast<std::uint64_t>(row) >= m_currentClasses.size())
        return std::nullopt;
    return m_currentClasses[static_cast<std::size_t>(row)];
}

void SelectClassesViewController::countDeactivation(EnrolledClass& record) {
    // The count goes down only for a record that is still active and never below zero, so callers
    // must call this before clearing the flag.
    if (record.active() && m_activeClasses > 0)
        --m_activeClasses;
}

void SelectClassesViewController::presentTinted(const std::shared_ptr<ui::ViewController>& alert) {
    // Alerts and sheets are presented through this method, so they share the accent tint.
    alert->view()->setTintColor(graphics::Color::accent());
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}

void SelectClassesViewController::dismissPresentedScreen() {
    // Closes whatever the navigation controller is presenting, which is how the activate, update
    // and modal callbacks return to this screen.
    if (auto navigation = navigationController())
        navigation->dismissViewControllerAnimatedCompletion(true, nullptr);
}

void SelectClassesViewController::setUserValue(const std::string& key,
                                               const std::vector<std::string>& value) {
    // With no signed-in user the value is dropped.
    if (m_currentUser)
        m_currentUser->setObjectForKey(value, key);
}

void SelectClassesViewController::setUserValue(const std::string& key, const std::string& value) {
    if (m_currentUser)
        m_currentUser->setObjectForKey(value, key);
}

void SelectClassesViewController::saveCurrentUser() {
    // Nobody signed in (a tab bar made at launch and never shown): nothing is published.
    if (m_currentUser)
        m_currentUser->saveInBackground();
}

void SelectClassesViewController::attachTapGesture() {
    // Attached when editing of either field begins and removed when it ends, so outside editing a
    // tap reaches the table normally.
    if (m_tapGesture)
        view()->addGestureRecognizer(m_tapGesture);
}

void SelectClassesViewController::detachTapGesture() {
    if (m_tapGesture)
        view()->removeGestureRecognizer(m_tapGesture);
}
