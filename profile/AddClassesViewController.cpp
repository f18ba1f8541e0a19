/*
 * Serves the add-a-class table from a catalogue that is parsed once, when the screen is created.
 * With an empty search bar the table browses: one section per entry of subjectArr, with row counts
 * from subjectCountMap and codes from subjectCodeMap. Any text switches it to search mode: each
 * text change refills m_searchResults by matching the query against the catalogue's entries,
 * folded once and cached per catalogue, and then reloads the table. A tap sends the tapped cell's
 * label text to the weakly held delegate.
 */
#include "profile/AddClassesViewController.h"

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "profile/AddAClassTableViewCell.h"
#include "profile/AddClassesViewControllerDelegate.h"
#include "profile/ClassList.h"
#include "profile/ClassListParser.h"
#include "ui/LayoutConstraint.h"
#include "ui/OutletTable.h"
#include "ui/ReusableCell.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/View.h"

#include <stdexcept>

namespace {

const std::string CatalogueName = "courselist";
const std::string CatalogueType = "xml";

// The catalogue of the bundle, read whole and parsed on the spot. A catalogue that is missing or
// cut short is logged; what was read before the fault is kept.
std::shared_ptr<ClassListParser> loadCatalogue() {
    // The reader is created before the bundle is read, so it is returned even when the resource is
    // missing. Its class list then stays null, and the table shows no sections.
    auto reader = ClassListParser::create();
    auto bytes = foundation::Bundle::main().dataForResource(CatalogueName, CatalogueType);
    std::optional<std::string> problem;
    // parseCatalogue returns nullopt on success, so problem stays empty only when the bytes were
    // found and parsed without error.
    if (!bytes)
        problem = "no resource " + CatalogueName + "." + CatalogueType + " in the bundle";
    else
        problem = reader->parseCatalogue(std::move(*bytes));
    if (problem)
        foundation::Log::format("Course catalogue: %@", *problem);
    return reader;
}

// The browse title again from a search entry, subject and code run together: a space goes in before
// the first decimal digit of any script. An entry without a digit is shown as it is.
std::string titleFromSearchEntry(const std::string& entry) {
    // The index counts UTF-16 units and is turned into a UTF-8 byte offset for insert. For
    // example, "CS101" has its first digit at index 2, byte offset 2, and gives "CS 101".
    auto digit = foundation::Text::firstDecimalDigitUtf16Index(entry);
    if (!digit)
        return entry;
    std::string title = entry;
    title.insert(foundation::Text::utf8OffsetOfUtf16(entry, *digit), " ");
    return title;
}

} // namespace

std::shared_ptr<AddClassesViewController> AddClassesViewController::createWithDelegate(
    const std::shared_ptr<AddClassesViewControllerDelegate>& delegate) {
    // The constructor is not public, so the object is built with new rather than make_shared.
    std::shared_ptr<AddClassesViewController> controller(new AddClassesViewController());
    controller->setNibName("AddClassesViewController");
    controller->m_delegate = delegate;
    // A parse problem is logged inside loadCatalogue and does not stop the screen from being
    // created.
    controller->m_classListParser = loadCatalogue();
    controller->m_searchResults.clear();
    return controller;
}

AddClassesViewController::~AddClassesViewController() = default;

bool AddClassesViewController::bindOutlet(const std::string& name,
                                          const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<AddClassesViewController> table{
        {"statusBarBackgroundHeight", &AddClassesViewController::m_statusBarBackgroundHeight},
        {"searchBar", &AddClassesViewController::m_searchBar},
        {"tableView", &AddClassesViewController::m_tableView},
    };
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

void AddClassesViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle(ScreenTitle);
    if (auto bar = searchBar()) {
        bar->setDelegate(weakAs<ui::SearchBarDelegate>());
        bar->setShowsCancelButton(true);
        bar->setReturnKeyType(ui::ReturnKeyType::Done);
    }
    setDefinesPresentationContext(true);
    if (auto height = statusBarBackgroundHeight()) {
        // The status-bar background is collapsed to zero height, and the view is asked to update
        // its constraints so that the new constant takes effect.
        height->setConstant(0);
        view()->setNeedsUpdateConstraints();
    }
    if (auto table = tableView()) {
        // The nib name and the reuse identifier are the same string.
        table->registerNibForCellReuseIdentifier(CellIdentifier, CellIdentifier);
        table->setDelegate(weakAs<ui::TableViewDelegate>());
        table->setDataSource(weakAs<ui::TableViewDataSource>());
    }
}

void AddClassesViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

// --- Modes ---

bool AddClassesViewController::isSearching() const {
    auto bar = searchBar();
    // A bar holding only spaces is still search mode. searchForText strips the spaces and leaves
    // no results, so the table shows one empty section.
    return bar && !bar->text().empty();
}

const ClassList* AddClassesViewController::catalogue() const {
    // Null when the resource was missing or no "courses" element started.
    return m_classListParser ? m_classListParser->classList().get() : nullptr;
}

const std::string* AddClassesViewController::subjectOfSection(std::size_t section) const {
    const ClassList* classes = catalogue();
    // The bound check keeps a stale section index from reading past subjectArr.
    if (!classes || section >= classes->subjectArr().size())
        return nullptr;
    return &classes->subjectArr()[section];
}

std::string AddClassesViewController::rowText(const ui::IndexPath& indexPath) const {
    if (isSearching()) {
        // Search mode has only section 0, and its rows are the current results.
        if (indexPath.section() != 0 || indexPath.row() >= m_searchResults.size())
            return {};
        return titleFromSearchEntry(m_searchResults[indexPath.row()]);
    }
    const std::string* subject = subjectOfSection(indexPath.section());
    if (!subject)
        return {};
    // catalogue() cannot be null here, because subjectOfSection returned a subject.
    const auto& codes = catalogue()->subjectCodeMap();
    auto found = codes.find(*subject);
    if (found == codes.end() || indexPath.row() >= found->second.size())
        return {};
    // For subject "MATH" with codes {"101", "202"}, row 1 gives "MATH 202". A subject that appears
    // twice in subjectArr looks up the same code list for both sections.
    return *subject + " " + found->second[indexPath.row()];
}

// --- The table ---

std::size_t AddClassesViewController::numberOfSectionsInTableView(const std::shared_ptr<ui::TableView>&) {
    if (isSearching())
        return 1;
    const ClassList* classes = catalogue();
    return classes ? classes->subjectArr().size() : 0;
}

std::size_t AddClassesViewController::tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&,
                                                                     std::size_t section) {
    if (isSearching())
        return section == 0 ? m_searchResults.size() : 0;
    const std::string* subject = subjectOfSection(section);
    if (!subject)
        return 0;
    const auto& counts = catalogue()->subjectCountMap();
    auto found = counts.find(*subject);
    // A negative count can only come from setSubjectCountMap; it is treated as no rows.
    if (found == counts.end() || found->second < 0)
        return 0;
    return static_cast<std::size_t>(found->second);
}

std::optional<std::string>
AddClassesViewController::tableViewTitleForHeaderInSection(const std::shared_ptr<ui::TableView>&,
                                                           std::size_t section) {
    if (isSearching())
        return std::nullopt;
    const std::string* subject = subjectOfSection(section);
    if (!subject)
        return std::nullopt;
    return *subject;
}

double AddClassesViewController::tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                                  const ui::IndexPath&) {
    return RowHeight;
}

std::shared_ptr<ui::TableViewCell>
AddClassesViewController::tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                         const ui::IndexPath& indexPath) {
    auto cell =
        ui::dequeueOrLoadCell<AddAClassTableViewCell>(*tableView, CellIdentifier, sharedAs<ui::Responder>());
    // rowText returns an empty string for a row the data lacks, so such a cell shows a blank
    // title.
    cell->configureCellWithClassName(rowText(indexPath));
    return cell;
}

void AddClassesViewController::tableViewDidSelectRowAtIndexPath(
    const std::shared_ptr<ui::TableView>& tableView, const ui::IndexPath& indexPath) {
    // The title is read from the cell the table holds, so the delegate gets exactly the text that
    // was shown. When the table returns no cell of this type, nothing is reported.
    auto cell =
        std::dynamic_pointer_cast<AddAClassTableViewCell>(tableView->cellForRowAtIndexPath(indexPath));
    if (!cell)
        return;
    if (auto delegate = this->delegate())
        delegate->AddClassesViewControllerDidAddClass(sharedAs<AddClassesViewController>(),
                                                      cell->getClassName());
}

// --- The search bar ---

void AddClassesViewController::searchBarTextDidChange(const std::shared_ptr<ui::SearchBar>&,
                                                      const std::string& text) {
    // The search runs before the reload, so the row counts the table asks for come from the new
    // results.
    searchForText(text);
    if (auto table = tableView())
        table->reloadData();
}

void AddClassesViewController::searchBarCancelButtonClicked(const std::shared_ptr<ui::SearchBar>& searchBar) {
    // Set in code, the text change is not reported: the last results stay, unused in browse mode.
    searchBar->setText("");
    // The text is now empty, so the reload brings back browse mode.
    if (auto table = tableView())
        table->reloadData();
    searchBar->resignFirstResponder();
}

void AddClassesViewController::searchBarSearchButtonClicked(const std::shared_ptr<ui::SearchBar>& searchBar) {
    searchBar->resignFirstResponder();
}

void AddClassesViewController::searchForText(const std::string& searchText) {
    std::string query;
    query.reserve(searchText.size());
    // Only ASCII spaces are dropped. "cs 101" becomes "cs101", which matches the entry "CS101",
    // because entries store the subject and code with no gap between them.
    for (char c : searchText)
        if (c != ' ')
            query.push_back(c);
    m_searchResults.clear();
    const ClassList* classes = catalogue();
    // The results were cleared above, so an empty query or a missing catalogue leaves none.
    if (!classes || query.empty())
        return;
    // Each keystroke folds only the query: the entries were folded once for this catalogue.
    auto foldedQuery = foundation::Text::foldedForSearch(query);
    const auto& folded = foldedEntries();
    const auto& entries = classes->classArr();
    // The bound on both sizes keeps the indexes in step even if the cache and the list differ in
    // length.
    for (std::size_t index = 0; index < entries.size() && index < folded.size(); ++index)
        if (foundation::Text::foldedContains(folded[index], foldedQuery))
            m_searchResults.push_back(entries[index]);
}

const std::vector<std::u16string>& AddClassesViewController::foldedEntries() {
    std::shared_ptr<const ClassList> classes = m_classListParser ? m_classListParser->classList() : nullptr;
    // The cache counts as current only for the same ClassList object, compared through the weak
    // pointer, and the same number of entries. A replaced list, or one that grew, is folded again.
    bool current = classes && m_foldedCatalogue.lock() == classes &&
                   m_foldedEntries.size() == classes->classArr().size();
    if (!current) {
        m_foldedEntries.clear();
        // The cache keeps only a weak reference to the list it was folded from.
        m_foldedCatalogue = classes;
        if (classes) {
            m_foldedEntries.reserve(classes->classArr().size());
            for (const auto& entry : classes->classArr())
                m_foldedEntries.push_back(foundation::Text::foldedForSearch(entry));
        }
    }
    return m_foldedEntries;
}
