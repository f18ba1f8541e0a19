/*
 * Loads the read-only row from its interface file, binds its three outlets by name and shows a
 * title and a status. Only the two labels are written; the button outlet is bound but nothing here
 * touches it. An unbound or vanished outlet is skipped without error.
 */
#include "home/SelectClassesTableViewCellSelected.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/OutletTable.h"

std::shared_ptr<SelectClassesTableViewCellSelected>
SelectClassesTableViewCellSelected::createWithCoder(const ui::Coder& coder) {
    return decode(
        std::shared_ptr<SelectClassesTableViewCellSelected>(new SelectClassesTableViewCellSelected()), coder);
}

void SelectClassesTableViewCellSelected::awakeFromNib() {}

std::string SelectClassesTableViewCellSelected::getName() const {
    auto label = classLabel();
    // Empty when the label is missing.
    return label ? label->text() : std::string();
}

void SelectClassesTableViewCellSelected::configureCellWithStatus(const std::string& classTitle,
                                                                 const std::string& status) {
    if (auto label = classLabel())
        label->setText(classTitle);
    if (auto label = statusLabel())
        label->setText(status);
}

bool SelectClassesTableViewCellSelected::bindOutlet(const std::string& name,
                                                    const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<SelectClassesTableViewCellSelected> table{
        {"activeButton", &SelectClassesTableViewCellSelected::m_activeButton},
        {"classLabel", &SelectClassesTableViewCellSelected::m_classLabel},
        {"statusLabel", &SelectClassesTableViewCellSelected::m_statusLabel},
    };
    // Names this table does not know are passed on to the base cell.
    return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
}
