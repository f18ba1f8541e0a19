/*
 * Implements the add-a-class test fixture and its recording delegate. The constructor registers
 * application classes, adds the interface folder to the loader's search path, optionally writes
 * the catalogue into a temporary bundle, makes that bundle the main root, and launches a host app
 * over a plain root screen. open must be called before sections or search, which use the screen it
 * creates. sections reads rows back through the controller's own data-source methods. The
 * destructor undoes the global bundle and loader settings.
 */
#include "AddClassScreenFixture.h"

#include "support/HostApplication.h"

#include "foundation/Bundle.h"
#include "profile/AddAClassTableViewCell.h"
#include "profile/AddClassesViewController.h"
#include "shell/ApplicationClasses.h"
#include "shell/tvModalNavigationController.h"
#include "ui/InterfaceLoader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

#include <fstream>
#include <stdexcept>

void AddClassRecorder::AddClassesViewControllerDidAddClass(const std::shared_ptr<AddClassesViewController>&,
                                                           const std::string& className) {
    // Appends in arrival order and keeps duplicates.
    addedClasses.push_back(className);
}

void AddClassRecorder::didDismissTvModalNavigationController(
    const std::shared_ptr<tvModalNavigationController>&) {
    // presenter is weak, so the recorder does not keep the root screen alive. If the root is gone,
    // nothing is dismissed.
    if (auto root = presenter.lock())
        root->dismissViewControllerAnimatedCompletion(true, nullptr);
}

AddClassScreenFixture::AddClassScreenFixture(const std::optional<std::string>& catalogue)
    : m_interfaces(foundation::Bundle::defaultRoot() / "interface") {
    registerApplicationClasses();
    ui::InterfaceLoader::addSearchFolder(m_interfaces);
    if (catalogue)
        std::ofstream(m_bundle / "courselist.xml", std::ios::binary) << *catalogue;
    foundation::Bundle::setMainRoot(m_bundle.path());
    m_root = ui::ViewController::create();
    // Set before launch so a dismissal can reach the root.
    m_recorder->presenter = m_root;
    HostApplication::launch(m_device, m_root);
}

AddClassScreenFixture::~AddClassScreenFixture() {
    // Members are destroyed after this body in reverse declaration order, so the temporary bundle
    // folder goes last, after the main root no longer points to it.
    foundation::Bundle::setMainRoot({});
    ui::InterfaceLoader::removeSearchFolder(m_interfaces);
}

std::shared_ptr<AddClassesViewController> AddClassScreenFixture::open() {
    // The recorder is delegate both for added classes and, below, for the shell's dismissal.
    m_screen = AddClassesViewController::createWithDelegate(m_recorder);
    auto shell = tvModalNavigationController::createWithRootViewControllerWithDelegate(m_screen, m_recorder);
    m_root->presentViewControllerAnimatedCompletion(shell, true, nullptr);
    // Settles so the presentation has finished before the screen is returned.
    settle();
    return m_screen;
}

std::vector<AddClassScreenFixture::Section> AddClassScreenFixture::sections() const {
    auto table = m_screen->tableView();
    if (!table)
        throw std::runtime_error("the add-a-class screen has no table");
    std::vector<Section> result;
    for (std::size_t section = 0; section < table->numberOfSections(); ++section) {
        // A section without a header is shown as "(none)". Cells are requested as the table would
        // request them, with index paths given as {row, section}.
        Section shown{m_screen->tableViewTitleForHeaderInSection(table, section).value_or("(none)"), {}};
        for (std::size_t row = 0; row < table->numberOfRowsInSection(section); ++row) {
            auto cell = std::dynamic_pointer_cast<AddAClassTableViewCell>(
                m_screen->tableViewCellForRowAtIndexPath(table, {row, section}));
            if (!cell)
                throw std::runtime_error("a row is not an AddAClassTableViewCell");
            shown.rows.push_back(cell->getClassName());
        }
        result.push_back(shown);
    }
    return result;
}

void AddClassScreenFixture::search(const std::string& text) {
    // Taps only when the bar is not already first responder, so repeated searches do not tap
    // again. Clearing then typing replaces any earlier text.
    if (!m_screen->searchBar()->isFirstResponder())
        driver().tap("#searchBar");
    driver().clear();
    driver().type(text);
}

std::string AddClassScreenFixture::course(const std::string& subject, const std::string& code) {
    return "<course><subject>" + subject + "</subject><code>" + code + "</code></course>";
}

std::string
AddClassScreenFixture::catalogue(const std::vector<std::pair<std::string, std::string>>& courses) {
    // Builds a document with one course element per pair, in the given order.
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<courses>\n";
    for (const auto& [subject, code] : courses)
        document += "  " + course(subject, code) + "\n";
    return document + "</courses>\n";
}
