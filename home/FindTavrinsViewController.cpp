/*
 * Lists the other students who are active in the viewer's classes, one class at a time, grouped
 * into distance bands. Creation stores the class list, a clamped start index and the viewer's
 * position, then at once starts one backend query for every class; the answer is turned into
 * Users, and each profile picture is fetched on its own, with the table reloaded as each arrives.
 * The horizontal picker chooses the class, and choosing one rebuilds the visible rows: that
 * class's students sorted nearest first and counted into bands. The table sections are the
 * non-empty bands, and rows map back into the sorted list by a running index. Nothing is shown
 * until the first viewWillAppear selects the start class.
 */
#include "home/FindTavrinsViewController.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "home/FindTavrinTableViewCell.h"
#include "home/FindTavrinsStudentReader.h"
#include "messaging/ConversationViewController.h"
#include "messaging/MessageRecord.h"
#include "model/Message.h"
#include "model/StoredPicture.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"
#include "picker/PickerView.h"
#include "ui/ActionTable.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/OutletTable.h"
#include "ui/ReusableCell.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

namespace {

const std::string ScreenTitle = "Find Tavrins";

// The distance bands by their exclusive upper bounds in metres; the last one holds everybody else,
// those at an unknown distance included.
struct BandBound {
    const char* title;
    double upperBound;
};
// Bounds go up in order, and rebuildRowsForClass tests them in this order, so each student falls
// into the first band whose bound is above their distance.
constexpr std::array<BandBound, 3> BoundedBands{{
    {"Within 1/4 Mile", 402},
    {"Within 1/2 Mile", 865},
    {"Within 1 Mile", 1609},
}};
// Takes no bound of its own: its count is whatever the three bounded bands leave over.
constexpr const char* FarthestBandTitle = "Within 5 Miles";

// Where the campus stands; kept with the screen, nothing reads it.
constexpr location::Position CampusPosition{47.6553, -122.3035};

constexpr double PickerItemHorizontalMargin = 20;
constexpr double PickerItemVerticalMargin = 10;
constexpr double TableBottomInset = 49;

const graphics::Color HeaderBackground = graphics::Color::rgb255(226, 226, 226);
const graphics::Color PickerTextColor = graphics::Color::rgb255(163, 165, 165);
// Placed inside the header view, which gets no frame of its own in
// tableViewViewForHeaderInSection.
const graphics::Rect HeaderLabelFrame{8, 4, 320, 20};

bool contains(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// A student with the distance beside it, so that sorting thousands of them reads a user through its
// pointer only when two distances are equal.
using StudentAtDistance = std::pair<double, std::shared_ptr<User>>;

// Nearest first. Equal distances fall back to the user name, so that the order never depends on how
// the sort happens to run.
bool isNearer(const StudentAtDistance& a, const StudentAtDistance& b) {
    // Exact comparison is enough here, since distances are either finite values or infinity and
    // never NaN.
    if (a.first != b.first)
        return a.first < b.first;
    // Students at the same distance, all the unknown ones included, come out in username order.
    return a.second->username() < b.second->username();
}

} // namespace

std::shared_ptr<FindTavrinsViewController>
FindTavrinsViewController::createWithClassListHighlightedClassIndexCurrentLocation(
    const std::vector<std::string>& classList, std::uint64_t highlightedClassIndex,
    const location::Position& currentLocation) {
    std::shared_ptr<FindTavrinsViewController> controller(new FindTavrinsViewController());
    controller->m_classes = classList;
    // Keeps the start index inside the list, so that 7 with three classes becomes 2; an empty list
    // gives 0, and selectClassAt then ignores it.
    controller->m_startIndex =
        classList.empty() ? 0 : std::min<std::uint64_t>(highlightedClassIndex, classList.size() - 1);
    controller->m_currentLocation = currentLocation;
    // The query starts from the creator, before any view loads, so that results can come in while
    // the screen is still being pushed.
    controller->startQuery();
    return controller;
}

FindTavrinsViewController::~FindTavrinsViewController() = default;

bool FindTavrinsViewController::bindOutlet(const std::string& name,
                                           const std::shared_ptr<foundation::Object>& object) {
    // Maps interface outlet names onto the weak members; names it does not hold fall through to
    // the base controller.
    static const ui::OutletTable<FindTavrinsViewController> table{
        {"horizontalPicker", &FindTavrinsViewController::m_horizontalPicker},
        {"tableView", &FindTavrinsViewController::m_tableView},
    };
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

ui::ActionHandler FindTavrinsViewController::actionNamed(const std::string& name) {
    // Resolves the action names that the swipe recognizers made in viewDidLoad send; any other
    // name goes to the base controller.
    static const ui::ActionTable<FindTavrinsViewController> table{
        {"decreasePicker", &FindTavrinsViewController::decreasePicker},
        {"increasePicker", &FindTavrinsViewController::increasePicker},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

// --- The query ---

void FindTavrinsViewController::startQuery() {
    // With no classes there is nothing to ask, and the screen stays empty.
    if (m_classes.empty())
        return;
    std::vector<std::shared_ptr<backend::Query>> perClass;
    for (const auto& title : m_classes) {
        auto query = backend::Query::create(backend::User::ClassName);
        // Matching one title in the active-classes key; OR-ing the per-class queries below finds a
        // student once, even if they share several classes.
        query->whereKeyEqualTo(UserKeys::activeClasses, title);
        perClass.push_back(query);
    }
    auto query = backend::Query::orQueryWithSubqueries(perClass);
    // The name is taken once, now, so the same user is left out however long the answer takes.
    std::optional<std::string> currentUsername;
    if (auto currentUser = backend::User::currentUser())
        currentUsername = currentUser->username();
    // The screen is held until the answer has been taken in, even when the student has left it.
    auto self = sharedAs<FindTavrinsViewController>();
    query->findObjectsInBackground([self, currentUsername](std::optional<backend::Query::Objects> results,
                                                           std::optional<backend::Error>) {
        // The error is not looked at: a failed query counts as an empty answer and leaves the rows
        // unchanged.
        self->resultsDidArrive(results.value_or(backend::Query::Objects{}), currentUsername);
    });
}

void FindTavrinsViewController::resultsDidArrive(const std::vector<std::shared_ptr<backend::Object>>& results,
                                                 const std::optional<std::string>& currentUsername) {
    // Results are appended to what is already held, not put in its place.
    m_userData.reserve(m_userData.size() + results.size());
    for (const auto& record : results) {
        // Null records are skipped, and so is the viewer's own record when it shows up in the
        // answer.
        if (!record)
            continue;
        auto user = FindTavrinsStudentReader::userFromRecord(*record, m_classes, m_currentLocation);
        if (currentUsername && user->username() == *currentUsername)
            continue;
        // Started before the user is stored; the callback keeps its own reference to the user.
        fetchPicture(*record, user);
        m_userData.push_back(user);
    }
    // Until the first appearance has selected the highlighted class, the records only wait for it.
    if (!isViewLoaded() || m_firstAppearance)
        return;
    if (auto picker = horizontalPicker())
        selectClassAt(picker->selectedItem(), false);
    reloadTable();
}

void FindTavrinsViewController::fetchPicture(const backend::Object& record,
                                             const std::shared_ptr<User>& user) {
    // Records with no profile picture get no fetch, and their rows keep an empty picture.
    auto file = UserRecord::profilePicture(record);
    if (!file)
        return;
    auto self = sharedAs<FindTavrinsViewController>();
    // Decoded no larger than the row's picture view, FindTavrinTableViewCell::PictureSize.
    StoredPicture::fetch(*file, FindTavrinTableViewCell::PictureSize,
                         [self, user](std::shared_ptr<graphics::Image> image) {
                             // A picture that does not decode, or is too large to, leaves the row without
                             // one, as a failed fetch does.
                             if (!image)
                                 return;
                             user->setImage(image);
                             user->setImageDownloaded(true);
                             // The whole table is reloaded for each picture that arrives, not only
                             // the row that shows it.
                             self->reloadTable();
                         });
}

// --- View life cycle ---

void FindTavrinsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle(ScreenTitle);
    // Set here and cleared by the first viewWillAppear; until then resultsDidArrive only stores
    // the records it gets.
    m_firstAppearance = true;
    // While the push runs, the bar's top item is still the screen beneath: its back button shows only
    // the arrow, and that screen sets its title again when it comes back.
    if (auto navigation = navigationController()) {
        if (auto item = navigation->navigationBar()->topItem())
            item->setTitle("");
    }
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_location = CampusPosition;

    if (auto picker = horizontalPicker()) {
        // Picker and table get weak references to the controller, so they never keep it alive.
        picker->setDataSource(weakAs<picker::PickerViewDataSource>());
        picker->setDelegate(weakAs<picker::PickerViewDelegate>());
        picker->setFont(graphics::Font("HelveticaNeue-Light", 16));
        picker->setTextColor(PickerTextColor);
        picker->setHighlightedTextColor(graphics::Color::accent());
        picker->setHighlightedFont(graphics::Font("HelveticaNeue-Bold", 18));
        picker->setPickerViewStyle(picker::PickerViewStyle::Flat);
    }
    if (auto table = tableView()) {
        table->setDataSource(weakAs<ui::TableViewDataSource>());
        table->setDelegate(weakAs<ui::TableViewDelegate>());
        // The same identifier names both the nib and the reuse identifier, which is the name
        // dequeueOrLoadCell uses.
        table->registerNibForCellReuseIdentifier(CellIdentifier, CellIdentifier);
        // The last 49 points of the list stay reachable above whatever covers the bottom of the
        // screen.
        table->setContentInset({0, 0, TableBottomInset, 0});
        // An empty footer view means the table draws no separator lines beneath its last row.
        table->setTableFooterView(ui::View::create());
        auto self = sharedAs<ui::Responder>();
        // The recognizers carry only action names; actionNamed turns them into methods when they
        // fire.
        auto left = ui::SwipeGestureRecognizer::createWithTargetAction(self, "decreasePicker");
        // Swiping left moves the picker to the next class, and swiping right to the previous one.
        left->setDirection(ui::SwipeDirection::Left);
        table->addGestureRecognizer(left);
        auto right = ui::SwipeGestureRecognizer::createWithTargetAction(self, "increasePicker");
        right->setDirection(ui::SwipeDirection::Right);
        table->addGestureRecognizer(right);
    }
}

void FindTavrinsViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Every appearance after the first keeps whatever class the student last chose.
    if (!m_firstAppearance)
        return;
    m_firstAppearance = false;
    selectClassAt(m_startIndex, false);
}

void FindTavrinsViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

// --- The class picker ---

std::size_t FindTavrinsViewController::numberOfItemsInPickerView(const std::shared_ptr<picker::PickerView>&) {
    return m_classes.size();
}

std::string FindTavrinsViewController::pickerViewTitleForItem(const std::shared_ptr<picker::PickerView>&,
                                                              std::size_t item) {
    // Out-of-range items get an empty title instead of an out-of-bounds read.
    return item < m_classes.size() ? foundation::format("%@", m_classes[item]) : std::string();
}

graphics::Size FindTavrinsViewController::pickerViewMarginForItem(const std::shared_ptr<picker::PickerView>&,
                                                                  std::size_t) {
    return {PickerItemHorizontalMargin, PickerItemVerticalMargin};
}

void FindTavrinsViewController::pickerViewDidSelectItem(const std::shared_ptr<picker::PickerView>&,
                                                        std::size_t item) {
    // Choosing a class is the only path that rebuilds the rows; out-of-range items are ignored.
    if (item < m_classes.size())
        rebuildRowsForClass(m_classes[item]);
}

void FindTavrinsViewController::selectClassAt(std::size_t index, bool animated) {
    auto picker = horizontalPicker();
    // Does nothing before the picker is bound or when the index lies outside the list, for example
    // with an empty class list.
    if (!picker || index >= m_classes.size())
        return;
    picker->selectItemAnimated(index, animated);
}

void FindTavrinsViewController::decreasePicker() {
    auto picker = horizontalPicker();
    // Stops at the last class, and the +1 test also means an empty list never moves.
    if (picker && picker->selectedItem() + 1 < m_classes.size())
        selectClassAt(picker->selectedItem() + 1, true);
}

void FindTavrinsViewController::increasePicker() {
    auto picker = horizontalPicker();
    if (picker && picker->selectedItem() > 0)
        selectClassAt(std::min(picker->selectedItem(), m_classes.size()) - 1, true);
}

void FindTavrinsViewController::rebuildRowsForClass(const std::string& classTitle) {
    // Kept for statusFor, which finds each row's status by this title.
    m_shownClass = classTitle;
    std::vector<StudentAtDistance> students;
    students.reserve(m_userData.size());
    for (const auto& user : m_userData) {
        // Distances are copied into the pairs, so the sort compares plain doubles.
        if (contains(user->sharedClasses(), classTitle))
            students.emplace_back(user->distance(), user);
    }
    // Because isNearer breaks ties by username, the result is the same whatever order m_userData
    // has.
    std::stable_sort(students.begin(), students.end(), isNearer);
    m_visibleUsers.clear();
    m_visibleUsers.reserve(students.size());
    for (auto& student : students)
        m_visibleUsers.push_back(std::move(student.second));

    // The counters are reset and counted again in full each time, always from the list just
    // sorted.
    m_withinHalfAMile = 0;
    m_withinAMile = 0;
    m_withinAQuarterMile = 0;
    for (const auto& user : m_visibleUsers) {
        double distance = user->distance();
        // With bounds 402, 865 and 1609, a student at 500 metres counts in the half-mile band;
        // infinite distances match none and fall to the farthest band.
        if (distance < BoundedBands[0].upperBound)
            ++m_withinAQuarterMile;
        else if (distance < BoundedBands[1].upperBound)
            ++m_withinHalfAMile;
        else if (distance < BoundedBands[2].upperBound)
            ++m_withinAMile;
    }
    reloadTable();
    if (auto table = tableView())
        table->setContentOffsetAnimated({0, 0}, true);
}

void FindTavrinsViewController::reloadTable() {
    if (auto table = tableView())
        table->reloadData();
}

// --- The student table ---

std::vector<FindTavrinsViewController::Band> FindTavrinsViewController::shownBands() const {
    // The three bounded counts plus the farthest one add up to the number of visible users.
    std::uint64_t bounded = m_withinAQuarterMile + m_withinHalfAMile + m_withinAMile;
    // Guarded so that a count larger than the list would give 0 instead of wrapping around.
    std::uint64_t farthest = m_visibleUsers.size() >= bounded ? m_visibleUsers.size() - bounded : 0;
    const std::array<Band, 4> bands{{
        {BoundedBands[0].title, m_withinAQuarterMile},
        {BoundedBands[1].title, m_withinHalfAMile},
        {BoundedBands[2].title, m_withinAMile},
        {FarthestBandTitle, farthest},
    }};
    std::vector<Band> shown;
    // Empty bands are dropped, so section numbers index the shown bands only, and their order
    // follows the sorted list.
    std::copy_if(bands.begin(), bands.end(), std::back_inserter(shown),
                 [](const Band& band) { return band.count > 0; });
    return shown;
}

std::size_t FindTavrinsViewController::numberOfSectionsInTableView(const std::shared_ptr<ui::TableView>&) {
    // shownBands is rebuilt from the counts on each call, so sections always match the latest
    // rebuild.
    return shownBands().size();
}

std::size_t FindTavrinsViewController::tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&,
                                                                      std::size_t section) {
    auto bands = shownBands();
    return section < bands.size() ? bands[section].count : 0;
}

std::optional<std::string>
FindTavrinsViewController::tableViewTitleForHeaderInSection(const std::shared_ptr<ui::TableView>&,
                                                            std::size_t section) {
    auto bands = shownBands();
    if (section >= bands.size())
        return std::nullopt;
    return bands[section].title;
}

std::shared_ptr<ui::View>
FindTavrinsViewController::tableViewViewForHeaderInSection(const std::shared_ptr<ui::TableView>& tableView,
                                                           std::size_t section) {
    // A new header view is built for each request, with its title taken from
    // tableViewTitleForHeaderInSection.
    auto header = ui::View::create();
    header->setBackgroundColor(HeaderBackground);
    auto label = ui::Label::create(HeaderLabelFrame);
    label->setFont(graphics::Font("HelveticaNeue-Light", 14));
    label->setTextColor(graphics::Color::darkGray());
    label->setText(tableViewTitleForHeaderInSection(tableView, section).value_or(""));
    header->addSubview(label);
    return header;
}

double FindTavrinsViewController::tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                                   const ui::IndexPath&) {
    return RowHeight;
}

std::shared_ptr<User> FindTavrinsViewController::userAt(const std::shared_ptr<ui::TableView>& tableView,
                                                        const ui::IndexPath& indexPath) {
    std::size_t flatIndex = indexPath.row();
    // Sections are consecutive runs of the nearest-first list, so the row count of each earlier
    // section is added to the row: row 2 of section 1, after 3 rows in section 0, is user 5.
    for (std::size_t section = 0; section < indexPath.section(); ++section)
        flatIndex += tableView->numberOfRowsInSection(section);
    // An index past the list gives null, and callers then leave the row alone.
    return flatIndex < m_visibleUsers.size() ? m_visibleUsers[flatIndex] : nullptr;
}

std::shared_ptr<ui::TableViewCell>
FindTavrinsViewController::tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                          const ui::IndexPath& indexPath) {
    auto cell =
        ui::dequeueOrLoadCell<FindTavrinTableViewCell>(*tableView, CellIdentifier, sharedAs<ui::Responder>());
    auto user = userAt(tableView, indexPath);
    // The cell is returned empty, not left out, because the table still asked for a row there.
    if (!user)
        return cell;
    cell->configureCellWithTitleStatusImage(rowTitle(*user), statusFor(*user), user->image());
    // The new texts may change the row's layout, so its constraints are marked for updating.
    cell->setNeedsUpdateConstraints();
    return cell;
}

// "Name @ Place", or whichever of the two the record has.
std::string FindTavrinsViewController::rowTitle(const User& user) {
    if (user.locationName().empty())
        return user.name();
    if (user.name().empty())
        return user.locationName();
    return foundation::format("%@ @ %@", user.name(), user.locationName());
}

// The status for the class the rows were built for; empty when the record has none for it.
std::string FindTavrinsViewController::statusFor(const User& user) const {
    const auto& shared = user.sharedClasses();
    auto found = std::find(shared.begin(), shared.end(), m_shownClass);
    auto position = static_cast<std::size_t>(found - shared.begin());
    // Checks both that the class is shared and that a status stands at its index before reading
    // it.
    if (found == shared.end() || position >= user.statuses().size())
        return "";
    return user.statuses()[position];
}

void FindTavrinsViewController::tableViewDidSelectRowAtIndexPath(
    const std::shared_ptr<ui::TableView>& tableView, const ui::IndexPath& indexPath) {
    auto user = userAt(tableView, indexPath);
    if (!user)
        return;
    // Always a fresh thread, even with a student talked to before.
    auto conversation =
        ConversationViewController::createWithDelegateWithConversationWithUserWithAutoresponse(
            sharedAs<ConversationViewControllerDelegate>(), {}, user, false);
    if (auto navigation = navigationController())
        navigation->pushViewControllerAnimated(conversation, true);
    // The row is deselected at once, so no highlight is left when the student comes back.
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
}

void FindTavrinsViewController::tableViewWillDisplayCellForRowAtIndexPath(
    const std::shared_ptr<ui::TableView>&, const std::shared_ptr<ui::TableViewCell>& cell,
    const ui::IndexPath&) {
    cell->setSeparatorInset({0, 0, 0, 0});
    // Both are zeroed so that the separators run the full width of the row.
    cell->setLayoutMargins({0, 0, 0, 0});
}

ui::TableViewCellEditingStyle
FindTavrinsViewController::tableViewEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                                  const ui::IndexPath&) {
    // No row offers delete or insert controls.
    return ui::TableViewCellEditingStyle::None;
}

// --- Screens opened from here ---

void FindTavrinsViewController::conversationViewControllerDidUpdateConversationWithUser(
    const std::shared_ptr<ConversationViewController>&,
    const std::vector<std::shared_ptr<Message>>& conversation, const std::shared_ptr<User>& user) {
    // The announcement waits until the thread holds at least two messages and its last one is not
    // null; it then carries that last message's text.
    if (conversation.size() < 2 || !conversation.back())
        return;
    postConversationBegan(user, conversation.back()->message());
}

void FindTavrinsViewController::didDismissTvModalNavigationController(
    const std::shared_ptr<tvModalNavigationController>&) {
    // Only dismisses; nothing is announced from the modal.
    dismissPresentedScreen();
}

void FindTavrinsViewController::sendAMessageViewControllerDidContactUserWithMessage(
    const std::shared_ptr<SendAMessageViewController>&, const std::shared_ptr<User>& user,
    const std::string& message) {
    dismissPresentedScreen();
    // Stored as a conversation stores its own; the Messages tab hears of it only once the store has
    // taken it (a refused save is logged).
    MessageRecord::save(message, user, [user, message](bool saved) {
        if (saved)
            postConversationBegan(user, message);
    });
}

void FindTavrinsViewController::dismissPresentedScreen() {
    if (auto navigation = navigationController())
        navigation->dismissViewControllerAnimatedCompletion(true, nullptr);
}

void FindTavrinsViewController::postConversationBegan(const std::shared_ptr<User>& user,
                                                      const std::string& text) {
    // The notification carries a new Message built from the user and the text, not the stored
    // record.
    foundation::NotificationCenter::defaultCenter().post(
        ConversationViewController::ConversationBeganNotification,
        Message::createWithUserMessage(user, text));
}
