/*
 * A table row that shows one class title in a label it holds weakly. A nib outlet named
 * "classLabel" is bound into that label, and any other outlet goes to the base cell. The title is
 * written in through configureCellWithClassName and read back through getClassName.
 */
#include "profile/AddAClassTableViewCell.h"

#include "ui/Label.h"
#include "ui/OutletTable.h"

// The constructor is private, so cells come only from here. decode fills the outlets of the new
// cell from the coder.
std::shared_ptr<AddAClassTableViewCell> AddAClassTableViewCell::createWithCoder(const ui::Coder& coder) {
    return decode(std::shared_ptr<AddAClassTableViewCell>(new AddAClassTableViewCell()), coder);
}

void AddAClassTableViewCell::configureCellWithClassName(const std::string& className) {
    if (auto label = classLabel())
        label->setText(className);
}

std::string AddAClassTableViewCell::getClassName() const {
    auto label = classLabel();
    return label ? label->text() : std::string();
}

void AddAClassTableViewCell::awakeFromNib() {}

bool AddAClassTableViewCell::bindOutlet(const std::string& name,
                                        const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<AddAClassTableViewCell> table{
        {"classLabel", &AddAClassTableViewCell::m_classLabel},
    };
    // The local table is tried first, so a name it knows never reaches TableViewCell.
    return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
}
