#pragma once

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class ImagePickerController;
class TableView;

// The image picker's library screen: "Photos", one row per photo by name, and a Cancel button. A tap
// on a row opens that photo; a photo that cannot be read is reported in an alert and nothing is picked.
class ImagePickerLibraryViewController : public ViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate {
public:
    static std::shared_ptr<ImagePickerLibraryViewController>
    create(const std::shared_ptr<ImagePickerController>& picker);

    static inline const std::string Title = "Photos";
    static inline const std::string CellIdentifier = "PhotoCell";

    std::shared_ptr<TableView> tableView() const { return m_tableView; }
    const std::vector<std::string>& photoNames() const { return m_photoNames; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<TableView>& tableView,
                                               std::size_t section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                                                  const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                          const IndexPath& indexPath) override;

    ActionHandler actionNamed(const std::string& name) override;

private:
    ImagePickerLibraryViewController() = default;
    void cancelTapped();
    void showUnreadable(const std::string& name);

    std::weak_ptr<ImagePickerController> m_picker;
    std::shared_ptr<TableView> m_tableView;
    std::vector<std::string> m_photoNames;
};

} // namespace ui
