/*
 * Fills a find-screen row, which is decoded from its interface file, with a student's texts and a
 * round picture. createWithCoder makes the bare cell and lets decode bind the row's views by
 * outlet name, through bindOutlet, into weak references. configureCellWithTitleStatusImage then
 * touches only the views that are still bound, so a missing outlet leaves just that part blank.
 */
#include "home/FindTavrinTableViewCell.h"

#include "graphics/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/OutletTable.h"

std::shared_ptr<FindTavrinTableViewCell> FindTavrinTableViewCell::createWithCoder(const ui::Coder& coder) {
    // The constructor is private, so the cell is wrapped here before decode binds its outlets.
    return decode(std::shared_ptr<FindTavrinTableViewCell>(new FindTavrinTableViewCell()), coder);
}

void FindTavrinTableViewCell::configureCellWithTitleStatusImage(
    const std::string& title, const std::string& status, const std::shared_ptr<graphics::Image>& image) {
    if (auto label = userLabel())
        label->setText(title);
    if (auto label = statusLabel())
        label->setText(status);
    // The views are held weakly: each one is locked and used only while the row's view tree still
    // owns it.
    if (auto picture = profileView()) {
        // Half the frame height as the radius turns a square view into a circle, for example 26
        // for a 52-point view; setMasksToBounds then clips the picture to it.
        picture->layer().setCornerRadius(picture->frame().height() / 2);
        picture->layer().setMasksToBounds(true);
        picture->layer().setBorderWidth(0);
        // A null image clears the picture, so a reused row shows none of the previous student's.
        picture->setImage(image);
    }
}

void FindTavrinTableViewCell::awakeFromNib() {}

bool FindTavrinTableViewCell::bindOutlet(const std::string& name,
                                         const std::shared_ptr<foundation::Object>& object) {
    // Built once and shared by every cell; each name maps to the weak member it fills.
    static const ui::OutletTable<FindTavrinTableViewCell> table{
        {"profileView", &FindTavrinTableViewCell::m_profileView},
        {"userLabel", &FindTavrinTableViewCell::m_userLabel},
        {"statusLabel", &FindTavrinTableViewCell::m_statusLabel},
    };
    // Names this table does not know go on to the base cell, so its own outlets still bind.
    return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
}
