/*
 * Builds the active-class row from its interface file, binds its five outlets by name, and fills
 * it from a class title, a status and a row index. configureCellWithStatusWithIndex sets the
 * placeholder, the inset, the title, the status and the tag, then hands off to applyLook.
 * applyLook sets every coloured element from one question, whether the status is non-empty, so
 * nothing from a row's earlier class is left over. Outlets are weak, so each step first checks
 * that its view still exists and otherwise skips it.
 */
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"

#include "graphics/Color.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/OutletTable.h"
#include "widgets/MultiLineFieldTextView.h"

std::shared_ptr<SelectClassesSelectedWithTextFieldTableViewCell>
SelectClassesSelectedWithTextFieldTableViewCell::createWithCoder(const ui::Coder& coder) {
    // The constructor is private, so decoding from a coder is the only way outside code gets one
    // of these rows.
    return decode(std::shared_ptr<SelectClassesSelectedWithTextFieldTableViewCell>(
                      new SelectClassesSelectedWithTextFieldTableViewCell()),
                  coder);
}

void SelectClassesSelectedWithTextFieldTableViewCell::awakeFromNib() {}

std::string SelectClassesSelectedWithTextFieldTableViewCell::getName() const {
    auto label = classLabel();
    // Empty when the label outlet was never bound or its view has gone.
    return label ? label->text() : std::string();
}

void SelectClassesSelectedWithTextFieldTableViewCell::configureCellWithStatusWithIndex(
    const std::string& classTitle, const std::string& status, std::uint64_t index) {
    auto field = statusLabel();
    if (field) {
        field->setPlaceholderText(StatusPlaceholder);
        // Lifts the status text 4 points to line it up with the placeholder.
        field->setContentInset({-4, 0, 0, 0});
    }
    if (auto label = classLabel())
        label->setText(classTitle);
    // The text is set after the placeholder and inset, so the status is drawn with both in place.
    if (field) {
        field->setText(status);
        // The tag carries the row index; the controller turns it back into a class title with
        // listedTitleAt when editing ends. The index is narrowed to int here.
        field->setTag(static_cast<int>(index));
    }
    // Only an exactly empty status counts as not entered; a status of a single space already gives
    // the accent look.
    applyLook(status != "");
}

void SelectClassesSelectedWithTextFieldTableViewCell::applyLook(bool statusEntered) {
    const auto accent = graphics::Color::accent();
    const auto midGrey = graphics::Color::midGrey();
    if (auto disclosure = disclosureView())
        disclosure->setImageNamed(statusEntered ? AccentDisclosureImage : GreyDisclosureImage);
    if (auto label = classLabel())
        label->setTextColor(statusEntered ? accent : midGrey);
    if (auto button = activeButton()) {
        // Hidden and disabled together, so a grey row offers no way to deactivate.
        button->setHidden(!statusEntered);
        button->setEnabled(statusEntered);
    }
    if (auto indicator = activeView())
        indicator->setBackgroundColor(statusEntered ? accent : graphics::Color::lightGrey());
    if (auto field = statusLabel())
        field->layer().setBorderColor(statusEntered ? accent.withAlpha(0.2) : midGrey);
}

bool SelectClassesSelectedWithTextFieldTableViewCell::bindOutlet(
    const std::string& name, const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<SelectClassesSelectedWithTextFieldTableViewCell> table{
        {"activeButton", &SelectClassesSelectedWithTextFieldTableViewCell::m_activeButton},
        {"statusLabel", &SelectClassesSelectedWithTextFieldTableViewCell::m_statusLabel},
        {"classLabel", &SelectClassesSelectedWithTextFieldTableViewCell::m_classLabel},
        {"activeView", &SelectClassesSelectedWithTextFieldTableViewCell::m_activeView},
        {"disclosureView", &SelectClassesSelectedWithTextFieldTableViewCell::m_disclosureView},
    };
    // Names not in the table fall through to the base cell, so its own outlets still bind.
    return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
}
