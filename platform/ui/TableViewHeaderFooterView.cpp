/*
 * Builds a title header: a label in bold 17-point system font on an rgb(247, 247, 247) background.
 * It lays the label out across the view, minus a side inset.
 */
#include "ui/TableViewHeaderFooterView.h"

#include "ui/Label.h"

namespace ui {

namespace {

constexpr double TextInset = 15;

} // namespace

std::shared_ptr<TableViewHeaderFooterView> TableViewHeaderFooterView::create(const std::string& title) {
    auto view = std::shared_ptr<TableViewHeaderFooterView>(new TableViewHeaderFooterView());
    view->setBackgroundColor(graphics::Color::rgb255(247, 247, 247));
    view->m_textLabel = Label::create();
    view->m_textLabel->setText(title);
    view->m_textLabel->setFont(graphics::Font::boldSystemFont(17));
    view->m_textLabel->setElementKind("header");
    view->addSubview(view->m_textLabel);
    return view;
}

void TableViewHeaderFooterView::layoutSubviews() {
    auto area = bounds();
    // Example: a 320-wide header gives a label at x 15 that is 290 wide. Views narrower than 30
    // give the label a width of 0.
    m_textLabel->setFrame({TextInset, 0, std::max(0.0, area.width() - 2 * TextInset), area.height()});
}

} // namespace ui
