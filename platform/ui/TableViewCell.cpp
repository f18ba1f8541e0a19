/*
 * Implements one table row: builds its content view and text labels on demand, lays them out
 * around an editing slot at the left, an accessory slot at the right and an optional Delete
 * button, and measures the height it needs for automatic row heights. The owning table is held
 * weakly. Taps and swipes go to that table, which decides selection and whether to reveal the
 * Delete button. Tapping the button reaches deleteConfirmationTapped through actionNamed and then
 * the table's deleteConfirmed. Properties from an interface file are applied by name, with enum
 * values looked up in fixed name maps.
 */
#include "ui/TableViewCell.h"

#include "ui/ActionTable.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Coder.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <algorithm>
#include <map>

namespace ui {

namespace {

constexpr double EditingControlWidth = 38;
constexpr double AccessoryWidth = 33;
constexpr double DeleteButtonWidth = 82;
constexpr double TextInset = 15;
constexpr double TextVerticalPadding = 11;
constexpr double EditingAnimationDuration = 0.3;
constexpr graphics::Color DeleteRed = graphics::Color::rgb255(255, 59, 48);

// Looks the string up in the map. An unknown name fails through the coder, listing the accepted
// names in the map's sorted key order, e.g. "default, subtitle, value1, value2" for style.
template <typename Enum>
Enum enumNamed(const Coder& coder, const nlohmann::json& value, const std::string& what,
               const std::map<std::string, Enum>& names) {
    auto name = coder.string(value, what);
    auto found = names.find(name);
    if (found == names.end()) {
        std::string choices;
        for (const auto& [known, unused] : names)
            choices += (choices.empty() ? "" : ", ") + known;
        coder.fail("'" + what + "' must be one of " + choices);
    }
    return found->second;
}

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : m_style(style), m_reuseIdentifier(std::move(reuseIdentifier)) {
    setBackgroundColor(graphics::Color::whiteColor());
}

std::shared_ptr<TableViewCell> TableViewCell::create(TableViewCellStyle style,
                                                     const std::string& reuseIdentifier) {
    // The constructor is protected, so std::make_shared cannot reach it.
    auto cell = std::shared_ptr<TableViewCell>(new TableViewCell(style, reuseIdentifier));
    // The starting width of 320 lasts until a layout or systemLayoutSizeFittingSize sets the
    // frame.
    cell->setFrame({0, 0, 320, DefaultHeight});
    return cell;
}

std::shared_ptr<TableViewCell> TableViewCell::createWithCoder(const Coder& coder) {
    // Starts from the default style and an empty identifier; the coder's style and reuseIdentifier
    // properties can replace both in applyProperty.
    return decode(std::shared_ptr<TableViewCell>(new TableViewCell()), coder);
}

std::shared_ptr<View> TableViewCell::contentView() {
    if (!m_contentView) {
        m_contentView = View::create(bounds());
        // Index 1 keeps the content view above an existing background view, which sits at index 0.
        insertSubviewAtIndex(m_contentView, m_backgroundView ? 1 : 0);
    }
    // Runs on every call, not just the first, so views later added straight to the cell also move
    // into the content view.
    adoptSubviewsIntoContentView();
    return m_contentView;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = Label::create();
        m_textLabel->setElementKind("cell"); // the driver reads a plain cell by its text
        contentView()->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    // The default style never makes a detail label.
    if (m_style == TableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = Label::create();
        m_detailTextLabel->setTextColor(graphics::Color::rgb255(142, 142, 147));
        // Subtitle uses a 12-point detail under the text; Value1 and Value2 use 17 points beside
        // it.
        m_detailTextLabel->setFont(
            graphics::Font("HelveticaNeue", m_style == TableViewCellStyle::Subtitle ? 12 : 17));
        if (m_style == TableViewCellStyle::Value1)
            m_detailTextLabel->setTextAlignment(graphics::TextAlignment::Right);
        contentView()->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

void TableViewCell::setBackgroundView(const std::shared_ptr<View>& view) {
    // Passing null only removes the current background view.
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    if (view) {
        view->setFrame(bounds());
        // Index 0 keeps it behind the content view.
        insertSubviewAtIndex(view, 0);
    }
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    m_accessoryType = type;
    setNeedsLayout();
}

// Only records the flag; the animated argument is ignored here.
void TableViewCell::setSelectedAnimated(bool selected, bool) {
    m_selected = selected;
}

void TableViewCell::setHighlightedAnimated(bool highlighted, bool) {
    m_highlighted = highlighted;
}

void TableViewCell::setEditingAnimated(bool editing, bool animated) {
    // An unchanged mode returns early, so no layout or animation is started.
    if (editing == m_editing)
        return;
    m_editing = editing;
    if (editing)
        hideDeleteConfirmation();
    setNeedsLayout();
    // Without a window the change waits for the next layout. The animation block runs
    // layoutIfNeeded, so the content view's move by EditingControlWidth is what animates.
    if (animated && window())
        Animator::animate(EditingAnimationDuration, 0, AnimationOptions::None, [this] { layoutIfNeeded(); },
                          {});
}

bool TableViewCell::showsSelectionMark() const {
    auto table = tableView();
    // False once the table is gone, since it is held weakly.
    return m_editing && table && table->allowsMultipleSelectionDuringEditing();
}

graphics::Rect TableViewCell::editingControlFrame() const {
    return {0, 0, EditingControlWidth, bounds().height()};
}

// Clears only the Delete button, selection and highlight; text, accessory and editing mode stay as
// they were.
void TableViewCell::prepareForReuse() {
    hideDeleteConfirmation();
    m_selected = false;
    m_highlighted = false;
}

bool TableViewCell::isOwnView(const View* view) const {
    // The labels live inside the content view, so only these three count as the cell's own direct
    // subviews.
    return view == m_contentView.get() || view == m_backgroundView.get() || view == m_deleteButton.get();
}

void TableViewCell::adoptSubviewsIntoContentView() {
    if (!m_contentView)
        return;
    // Collected first because addSubview takes each view out of subviews() and would change the
    // list being walked.
    std::vector<std::shared_ptr<View>> foreign;
    for (const auto& subview : subviews()) {
        if (!isOwnView(subview.get()))
            foreign.push_back(subview);
    }
    auto origin = m_contentView->frame().origin;
    for (const auto& view : foreign) {
        auto frame = view->frame();
        m_contentView->addSubview(view);
        // Converts to content view coordinates: a view at x 60 with the content view at x 38 ends
        // at x 22.
        view->setFrame(frame.offsetBy(-origin.x, -origin.y));
    }
}

void TableViewCell::layoutSubviews() {
    contentView();
    auto area = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(area);
    // E.g. width 320, editing, an accessory and the Delete button shown: left 38, right 33, shift
    // -82. The content view gets x -44 and width 249, and the button x 238.
    double left = m_editing ? EditingControlWidth : 0;
    double right = m_accessoryType == TableViewCellAccessoryType::None ? 0 : AccessoryWidth;
    double shift = 0;
    if (m_deleteButton) {
        m_deleteButton->setFrame({area.width() - DeleteButtonWidth, 0, DeleteButtonWidth, area.height()});
        // Kept in front, because the shifted content view would otherwise overlap it.
        bringSubviewToFront(m_deleteButton);
        shift = -DeleteButtonWidth;
    }
    // The Delete button slides the content left but does not narrow it.
    m_contentView->setFrame({left + shift, 0, std::max(0.0, area.width() - left - right), area.height()});
    layoutTextLabels(m_contentView->bounds());
}

void TableViewCell::layoutTextLabels(const graphics::Rect& area) {
    // E.g. content 290 wide gives a text width of 260.
    double width = std::max(0.0, area.width() - 2 * TextInset);
    bool hasDetail = m_detailTextLabel && !m_detailTextLabel->text().empty();
    // A Subtitle cell with detail text places both labels in the branch below instead.
    if (m_textLabel && (!hasDetail || m_style != TableViewCellStyle::Subtitle)) {
        double textWidth = width;
        // Value1 and Value2 split the width: with 260, each label gets 130 and the detail starts
        // at x 145.
        if (hasDetail && m_style != TableViewCellStyle::Subtitle)
            textWidth = width / 2;
        m_textLabel->setFrame({TextInset, 0, textWidth, area.height()});
    }
    // Without detail text the detail label's frame is left as it was.
    if (!hasDetail)
        return;
    if (m_style == TableViewCellStyle::Subtitle) {
        double textHeight = m_textLabel ? m_textLabel->sizeThatFits({width, 1e9}).height : 0;
        double detailHeight = m_detailTextLabel->sizeThatFits({width, 1e9}).height;
        // The stacked pair is centred: labels 20 and 15 high in a 44-high cell start at top 4.5.
        double top = (area.height() - textHeight - detailHeight) / 2;
        if (m_textLabel)
            m_textLabel->setFrame({TextInset, top, width, textHeight});
        m_detailTextLabel->setFrame({TextInset, top + textHeight, width, detailHeight});
    } else {
        m_detailTextLabel->setFrame({TextInset + width / 2, 0, width / 2, area.height()});
    }
}

graphics::Size TableViewCell::systemLayoutSizeFittingSize(graphics::Size size) {
    auto frame = this->frame();
    // Takes the requested width but keeps the current height (44 when it is zero), so the labels
    // wrap at that width.
    setFrame({frame.origin, {size.width, frame.height() > 0 ? frame.height() : DefaultHeight}});
    // Lays out first so the content view's width reflects the editing slot and accessory.
    layoutIfNeeded();
    auto content = contentView();
    double width = std::max(0.0, content->bounds().width() - 2 * TextInset);
    double height = 0;
    double textHeight = 0;
    for (const auto& label : {m_textLabel, m_detailTextLabel}) {
        if (label && !label->text().empty())
            textHeight += label->sizeThatFits({width, 1e9}).height;
    }
    if (textHeight > 0)
        height = textHeight + 2 * TextVerticalPadding;
    for (const auto& subview : content->subviews()) {
        if (subview == m_textLabel || subview == m_detailTextLabel || subview->isHidden())
            continue;
        // The lowest visible non-label subview, plus the bottom layout margin, wins when it is
        // taller than the text.
        height = std::max(height, subview->frame().maxY() + content->layoutMargins().bottom);
    }
    // No text and no visible subviews gives 44.
    if (height <= 0)
        height = DefaultHeight;
    return {size.width, height};
}

bool TableViewCell::handleTap(graphics::Point) {
    auto table = tableView();
    if (!table)
        return false;
    // Any tap is consumed while the cell is in a table, whatever the table then does with it.
    table->cellTapped(std::static_pointer_cast<TableViewCell>(shared_from_this()));
    return true;
}

bool TableViewCell::handleSwipe(SwipeDirection direction, graphics::Point) {
    auto table = tableView();
    if (!table)
        return false;
    return table->cellSwiped(std::static_pointer_cast<TableViewCell>(shared_from_this()), direction);
}

void TableViewCell::showDeleteConfirmation(const std::string& title) {
    // Only one button at a time; a second call neither replaces it nor changes its title.
    if (m_deleteButton)
        return;
    m_deleteButton = Button::create();
    m_deleteButton->setTitleForState(title, ControlState::Normal);
    m_deleteButton->setTitleColorForState(graphics::Color::whiteColor(), ControlState::Normal);
    m_deleteButton->setBackgroundColor(DeleteRed);
    // The cell is its own target; the action name resolves through actionNamed.
    m_deleteButton->addTargetActionForControlEvents(
        std::static_pointer_cast<Responder>(shared_from_this()),
        "deleteConfirmationTapped:", ControlEvents::TouchUpInside);
    addSubview(m_deleteButton);
    // Lays out at once, not on the next pass, so the content shifts as soon as the button appears.
    layoutSubviews();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!m_deleteButton)
        return;
    m_deleteButton->removeFromSuperview();
    m_deleteButton.reset();
    // The next layout slides the content back to its place.
    setNeedsLayout();
}

void TableViewCell::deleteConfirmationTapped() {
    if (auto table = tableView())
        table->deleteConfirmed(std::static_pointer_cast<TableViewCell>(shared_from_this()));
}

ActionHandler TableViewCell::actionNamed(const std::string& name) {
    // One static table shared by all cells, bound to this instance per lookup; other names fall
    // back to View.
    static const ActionTable<TableViewCell> table{
        {"deleteConfirmationTapped:", &TableViewCell::deleteConfirmationTapped},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return View::actionNamed(name);
}

bool TableViewCell::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    if (name == "reuseIdentifier") {
        m_reuseIdentifier = coder.string(value, name);
    } else if (name == "style") {
        m_style = enumNamed<TableViewCellStyle>(coder, value, name,
                                                {{"default", TableViewCellStyle::Default},
                                                 {"value1", TableViewCellStyle::Value1},
                                                 {"value2", TableViewCellStyle::Value2},
                                                 {"subtitle", TableViewCellStyle::Subtitle}});
    } else if (name == "selectionStyle") {
        m_selectionStyle =
            enumNamed<TableViewCellSelectionStyle>(coder, value, name,
                                                   {{"none", TableViewCellSelectionStyle::None},
                                                    {"blue", TableViewCellSelectionStyle::Blue},
                                                    {"gray", TableViewCellSelectionStyle::Gray},
                                                    {"default", TableViewCellSelectionStyle::Default}});
    } else if (name == "accessoryType") {
        m_accessoryType = enumNamed<TableViewCellAccessoryType>(
            coder, value, name,
            {{"none", TableViewCellAccessoryType::None},
             {"disclosureIndicator", TableViewCellAccessoryType::DisclosureIndicator},
             {"detailDisclosureButton", TableViewCellAccessoryType::DetailDisclosureButton},
             {"checkmark", TableViewCellAccessoryType::Checkmark},
             {"detailButton", TableViewCellAccessoryType::DetailButton}});
    } else if (name == "separatorInset") {
        m_separatorInset = coder.insets(value, name);
    } else {
        // Names not handled here go to View, whose result is returned as is.
        return View::applyProperty(name, value, coder);
    }
    return true;
}

} // namespace ui
