/*
 * Loads the inactive-class row from its interface file and binds its one outlet, the class label.
 * Filling it sets only the title, because the row has no other element that could carry state over
 * from reuse. setSelectedAnimated is overridden with an empty body that never calls the base cell,
 * so selection leaves the row's look unchanged.
 */
#include "home/SelectClassesTableViewCellUnselected.h"

#include "ui/Label.h"
#include "ui/OutletTable.h"

std::shared_ptr<SelectClassesTableViewCellUnselected>
SelectClassesTableViewCellUnselected::createWithCoder(const ui::Coder& coder) {
    return decode(
        std::shared_ptr<SelectClassesTableViewCellUnselected>(new SelectClassesTableViewCellUnselected()),
        coder);
}

void SelectClassesTableViewCellUnselected::awakeFromNib() {}

void SelectClassesTableViewCellUnselected::setSelectedAnimated(bool, bool) {
    // An inactive row never takes the selected look: a tap activates the class instead.
}

std::string SelectClassesTableViewCellUnselected::getName() const {
    auto label = classLabel();
    // Empty when the label is missing.
    return label ? label->text() : std::string();
}

void SelectClassesTableViewCellUnselected::configureCell(const std::string& classTitle) {
    if (auto label = classLabel())
        label->setText(classTitle);
}

bool SelectClassesTableViewCellUnselected::bindOutlet(const std::string& name,
                                                      const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<SelectClassesTableViewCellUnselected> table{
        {"classLabel", &SelectClassesTableViewCellUnselected::m_classLabel},
    };
    // Other outlet names go to the base cell.
    return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
}
