/*
 * Shows the photo library as a table of photo names and reports the user's pick or cancel back to
 * the image picker. create sets the title, the layout edges and a Cancel bar button whose action
 * is found by name through actionNamed. loadView builds the table with this controller as both
 * data source and delegate. viewWillAppear refills the name list from the shared PhotoSource and
 * reloads the table. A tapped row is loaded by name and passed to the picker, or reported in an
 * alert when it cannot be read.
 */
#include "ui/ImagePickerLibraryViewController.h"

#include "foundation/Format.h"
#include "ui/ActionTable.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/PhotoSource.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace ui {

std::shared_ptr<ImagePickerLibraryViewController>
ImagePickerLibraryViewController::create(const std::shared_ptr<ImagePickerController>& picker) {
    auto controller =
        std::shared_ptr<ImagePickerLibraryViewController>(new ImagePickerLibraryViewController());
    // Held weakly, so the controller does not keep its picker alive; each use locks it first and
    // does nothing once the picker is gone.
    controller->m_picker = picker;
    controller->setTitle(Title);
    // The list starts below the picker's bar, whatever the bar's look.
    controller->setEdgesForExtendedLayout(RectEdge::None);
    // The button names its action "cancelTapped", which actionNamed resolves through its table, so
    // the string and the table entry must stay the same.
    controller->navigationItem()->setRightBarButtonItem(
        BarButtonItem::create("Cancel", BarButtonItemStyle::Plain, controller, "cancelTapped"));
    return controller;
}

void ImagePickerLibraryViewController::loadView() {
    auto view = View::create(Screen::main().bounds());
    view->setBackgroundColor(graphics::Color::whiteColor());
    m_tableView = TableView::create(view->bounds());
    // Cells for CellIdentifier come from this factory; tableViewCellForRowAtIndexPath dequeues
    // with the same identifier, so the two must match.
    m_tableView->registerFactoryForCellReuseIdentifier(
        [](const std::string& identifier) {
            return TableViewCell::create(TableViewCellStyle::Default, identifier);
        },
        CellIdentifier);
    // shared_from_this needs the controller to be owned by a shared_ptr, which the private
    // constructor and create ensure; the cast down to this class comes first so the cast up to
    // each table interface is possible.
    m_tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(
        std::static_pointer_cast<ImagePickerLibraryViewController>(shared_from_this())));
    m_tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(
        std::static_pointer_cast<ImagePickerLibraryViewController>(shared_from_this())));
    view->addSubview(m_tableView);
    setView(view);
}

void ImagePickerLibraryViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The library may have changed since the picker was last shown.
    auto source = PhotoSource::shared();
    // Without a shared source the list is empty, so the table shows no rows rather than keeping
    // stale names.
    m_photoNames = source ? source->photoNames() : std::vector<std::string>{};
    // The table is refitted to the view's bounds on each appearance, before the reload.
    m_tableView->setFrame(view()->bounds());
    m_tableView->reloadData();
}

std::size_t
ImagePickerLibraryViewController::tableViewNumberOfRowsInSection(const std::shared_ptr<TableView>&,
                                                                 std::size_t) {
    // The section is ignored: every section asked for reports the full count of names.
    return m_photoNames.size();
}

std::shared_ptr<TableViewCell>
ImagePickerLibraryViewController::tableViewCellForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                                                 const IndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifierForIndexPath(CellIdentifier, indexPath);
    // at() throws if the table asks for a row past the end of the name list.
    cell->textLabel()->setText(m_photoNames.at(indexPath.row()));
    return cell;
}

void ImagePickerLibraryViewController::tableViewDidSelectRowAtIndexPath(
    const std::shared_ptr<TableView>& tableView, const IndexPath& indexPath) {
    // The row is cleared right away and without animation, so it does not stay highlighted after
    // the pick or the alert.
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
    auto picker = m_picker.lock();
    auto source = PhotoSource::shared();
    // The row check guards against a tap arriving for an index that is no longer in the current
    // list.
    if (!picker || !source || indexPath.row() >= m_photoNames.size())
        return;
    const auto& name = m_photoNames[indexPath.row()];
    auto picture = source->photoNamed(name);
    // When the photo cannot be read, the picker is not told: the user sees an alert and stays on
    // this screen.
    if (!picture) {
        showUnreadable(name);
        return;
    }
    picker->pictureTaken(picture, name);
}

void ImagePickerLibraryViewController::showUnreadable(const std::string& name) {
    auto alert = AlertController::create("Unable to Open Photo",
                                         foundation::format("The photo \"%@\" cannot be read.", name),
                                         AlertControllerStyle::Alert);
    alert->addAction(AlertAction::create("OK", AlertActionStyle::Default));
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}

void ImagePickerLibraryViewController::cancelTapped() {
    if (auto picker = m_picker.lock())
        picker->cancel();
}

ActionHandler ImagePickerLibraryViewController::actionNamed(const std::string& name) {
    // Built once and shared by all instances; bind attaches it to this object for each lookup.
    static const ActionTable<ImagePickerLibraryViewController> table{
        {"cancelTapped", &ImagePickerLibraryViewController::cancelTapped},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    // Names that are not in the table fall through to the base class.
    return ViewController::actionNamed(name);
}

} // namespace ui
