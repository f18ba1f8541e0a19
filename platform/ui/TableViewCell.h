#pragma once

#include "ui/TableViewTypes.h"
#include "ui/View.h"

#include <memory>
#include <string>

namespace ui {

class Button;
class Label;
class TableView;

// One row of a table. Its content goes in the content view (subviews an interface file gives the cell
// are moved there when the cell is first laid out); the text label is made on first use. A cell with a
// reuse identifier goes back to its table's reuse pool when it leaves the screen.
//
// Subclasses made from interface files override createWithCoder as views do and may override
// awakeFromNib, which runs once the file's outlets and actions are connected.
class TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::Default,
                                                 const std::string& reuseIdentifier = "");
    static std::shared_ptr<TableViewCell> createWithCoder(const Coder& coder);

    static constexpr double DefaultHeight = 44;

    TableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    std::shared_ptr<View> contentView();
    std::shared_ptr<Label> textLabel();
    // Made for the Subtitle, Value1 and Value2 styles only; null for the default style.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const std::shared_ptr<View>& view);

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }
    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Where the separator below the cell starts and ends.
    graphics::EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const graphics::EdgeInsets& inset) { m_separatorInset = inset; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    virtual void setSelectedAnimated(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { setEditingAnimated(editing, false); }
    virtual void setEditingAnimated(bool editing, bool animated);
    // Whether the slot the editing mode opens at the left shows a selection mark (an empty circle, or a
    // filled one with a check when selected): while editing in a table that lets several rows be
    // selected during editing.
    bool showsSelectionMark() const;
    // The slot at the left, in the cell's coordinates, while editing.
    graphics::Rect editingControlFrame() const;
    // Whether a swipe has revealed the Delete action.
    bool showingDeleteConfirmation() const { return static_cast<bool>(m_deleteButton); }
    std::shared_ptr<Button> deleteConfirmationButton() const { return m_deleteButton; }

    // Called by the table before it hands the cell out again from its reuse pool.
    virtual void prepareForReuse();
    void awakeFromNib() override {}

    // The height the cell needs at the given width (automatic row heights): the text labels' wrapped
    // text with the cell's margins, or the lowest content subview, at least nothing less than a
    // single line.
    virtual graphics::Size systemLayoutSizeFittingSize(graphics::Size size);

    void layoutSubviews() override;
    bool handleTap(graphics::Point point) override;
    bool handleSwipe(SwipeDirection direction, graphics::Point point) override;
    ActionHandler actionNamed(const std::string& name) override;

protected:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = "");
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;

private:
    friend class TableView;
    friend class TableViewReusePool;

    std::shared_ptr<TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(const std::shared_ptr<TableView>& tableView) { m_tableView = tableView; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    void showDeleteConfirmation(const std::string& title);
    void hideDeleteConfirmation();
    void deleteConfirmationTapped();
    // Moves subviews added from an interface file into the content view, keeping their frames.
    void adoptSubviewsIntoContentView();
    bool isOwnView(const View* view) const;
    void layoutTextLabels(const graphics::Rect& area);

    TableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::weak_ptr<TableView> m_tableView;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<Button> m_deleteButton;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType m_accessoryType = TableViewCellAccessoryType::None;
    graphics::EdgeInsets m_separatorInset{0, 15, 0, 0};
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
};

} // namespace ui
