/*
 * Lays out a horizontal row of centred labels, one per data-source item, and keeps the selected
 * item at the middle of the bounds in the highlighted font and colour. Setters that change sizes
 * only mark the row stale; reloadData rebuilds the items, their centres along the row and their
 * labels, and each public reader and event handler calls loadIfNeeded first. placeItems shifts the
 * whole row so the selected centre meets the middle, and taps and swipes choose a new item and
 * report it through the delegate.
 */
#include "picker/PickerView.h"

#include "foundation/Log.h"
#include "graphics/TextLayout.h"
#include "ui/Animator.h"
#include "ui/Coder.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace picker {

namespace {

// A swipe moves the row by this part of the picker's width, as a flick would.
constexpr double SwipeDistance = 0.8;

} // namespace

PickerView::PickerView() {
    // Labels outside the bounds, at the unselected ends of the row, are clipped away.
    setClipsToBounds(true);
}

std::shared_ptr<PickerView> PickerView::create(const graphics::Rect& frame) {
    auto picker = std::shared_ptr<PickerView>(new PickerView());
    picker->setFrame(frame);
    return picker;
}

std::shared_ptr<PickerView> PickerView::createWithCoder(const ui::Coder& coder) {
    return decode(std::shared_ptr<PickerView>(new PickerView()), coder);
}

std::shared_ptr<PickerView> PickerView::self() {
    return std::static_pointer_cast<PickerView>(shared_from_this());
}

void PickerView::setDataSource(const std::weak_ptr<PickerViewDataSource>& dataSource) {
    m_dataSource = dataSource;
    // A new data source or delegate invalidates titles and margins, so the next layout or read
    // reloads them.
    m_needsReload = true;
    setNeedsLayout();
}

void PickerView::setDelegate(const std::weak_ptr<PickerViewDelegate>& delegate) {
    m_delegate = delegate;
    m_needsReload = true;
    setNeedsLayout();
}

void PickerView::setFont(const graphics::Font& font) {
    m_font = font;
    m_needsReload = true;
    setNeedsLayout();
}

void PickerView::setHighlightedFont(const graphics::Font& font) {
    m_highlightedFont = font;
    m_needsReload = true;
    setNeedsLayout();
}

void PickerView::setTextColor(graphics::Color color) {
    m_textColor = color;
    // Colours change no sizes, so the labels are restyled at once without a reload.
    restyle();
}

void PickerView::setHighlightedTextColor(graphics::Color color) {
    m_highlightedTextColor = color;
    restyle();
}

void PickerView::setInteritemSpacing(double spacing) {
    m_interitemSpacing = spacing;
    m_needsReload = true;
    setNeedsLayout();
}

void PickerView::loadIfNeeded() {
    if (m_needsReload)
        reloadData();
}

void PickerView::reloadData() {
    m_needsReload = false;
    // self() needs the picker to be owned by a shared_ptr, which create and createWithCoder
    // ensure; the data-source and delegate calls take that pointer.
    auto picker = self();
    auto dataSource = this->dataSource();
    auto delegate = this->delegate();
    // With no data source the row is empty; the title call runs only when the count is above 0, so
    // dataSource is non-null there.
    std::size_t count = dataSource ? dataSource->numberOfItemsInPickerView(picker) : 0;
    m_items.clear();
    for (std::size_t index = 0; index < count; ++index) {
        Item item;
        item.title = dataSource->pickerViewTitleForItem(picker, index);
        if (delegate)
            item.margin = delegate->pickerViewMarginForItem(picker, index);
        // Wide enough for either font, so that the row does not shift when the highlight moves.
        auto plain = graphics::TextLayout::measure(item.title, m_font);
        auto highlighted = graphics::TextLayout::measure(item.title, m_highlightedFont);
        // Rounded up to whole points: widths of 41.2 and 43.6 give 44.
        item.textWidth = std::ceil(std::max(plain.width, highlighted.width));
        item.textHeight = std::ceil(std::max(plain.height, highlighted.height));
        m_items.push_back(item);
    }
    m_centers.clear();
    // Centres run along the row from 0, and each item takes its text width plus both margins,
    // followed by the spacing. Widths of 40 and 60 with a spacing of 10 put the centres at 20 and
    // 80.
    double x = 0;
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        double width = itemWidth(index);
        m_centers.push_back(x + width / 2);
        x += width + m_interitemSpacing;
    }

    // Old labels leave the view before new ones are made, so a reload never doubles the row.
    for (const auto& label : m_labels)
        label->removeFromSuperview();
    m_labels.clear();
    for (const auto& item : m_items) {
        auto label = ui::Label::create();
        label->setText(item.title);
        label->setTextAlignment(graphics::TextAlignment::Center);
        addSubview(label);
        m_labels.push_back(label);
    }
    // After the row shrinks, the selection is clamped to the last item, or to 0 when the row is
    // empty.
    if (m_selectedItem >= m_items.size())
        m_selectedItem = m_items.empty() ? 0 : m_items.size() - 1;
    restyle();
    placeItems();
}

std::size_t PickerView::numberOfItems() {
    loadIfNeeded();
    return m_items.size();
}

const std::vector<std::shared_ptr<ui::Label>>& PickerView::itemLabels() {
    loadIfNeeded();
    return m_labels;
}

double PickerView::itemWidth(std::size_t index) const {
    return m_items[index].textWidth + 2 * m_items[index].margin.width;
}

double PickerView::itemCenter(std::size_t index) const {
    return m_centers[index];
}

void PickerView::restyle() {
    for (std::size_t index = 0; index < m_labels.size(); ++index) {
        bool highlighted = index == m_selectedItem;
        m_labels[index]->setFont(highlighted ? m_highlightedFont : m_font);
        m_labels[index]->setTextColor(highlighted ? m_highlightedTextColor : m_textColor);
    }
}

void PickerView::placeItems() {
    if (m_items.empty())
        return;
    auto area = bounds();
    // The shift brings the selected centre to the middle: with bounds 300 wide and the selected
    // centre at 80, every label moves by 70.
    double shift = area.width() / 2 - itemCenter(m_selectedItem);
    for (std::size_t index = 0; index < m_labels.size(); ++index) {
        double width = itemWidth(index);
        // Heights are capped by the bounds and centred vertically; widths are not capped.
        double height = std::min(area.height(), m_items[index].textHeight + 2 * m_items[index].margin.height);
        m_labels[index]->setFrame(
            {itemCenter(index) - width / 2 + shift, (area.height() - height) / 2, width, height});
    }
}

void PickerView::moveTo(std::size_t item, bool animated) {
    m_selectedItem = item;
    restyle();
    // The restyle comes before the move, so the new highlight shows at once while the frames
    // animate; without a window the frames jump.
    if (animated && window())
        ui::Animator::animate(AnimationDuration, 0, ui::AnimationOptions::None, [this] { placeItems(); }, {});
    else
        placeItems();
}

void PickerView::selectItemAnimated(std::size_t item, bool animated) {
    loadIfNeeded();
    // An out-of-range index is logged and ignored, and the delegate is not called.
    if (item >= m_items.size()) {
        foundation::Log::format("PickerView: there is no item %lu to select (%lu items)",
                                static_cast<unsigned long>(item), static_cast<unsigned long>(m_items.size()));
        return;
    }
    auto picker = self();
    moveTo(item, animated);
    if (auto delegate = this->delegate())
        delegate->pickerViewDidSelectItem(picker, item);
}

void PickerView::scrollToItemAnimated(std::size_t item, bool animated) {
    loadIfNeeded();
    // Unlike selectItemAnimated, this moves the selection without telling the delegate and ignores
    // an out-of-range index without logging.
    if (item < m_items.size())
        moveTo(item, animated);
}

void PickerView::layoutSubviews() {
    loadIfNeeded();
    placeItems();
}

std::optional<std::size_t> PickerView::itemAt(double x) {
    // The hit test uses label frames, which already include the row shift, so x is in the picker's
    // own coordinates; the spacing gaps hit nothing.
    for (std::size_t index = 0; index < m_labels.size(); ++index) {
        auto frame = m_labels[index]->frame();
        if (x >= frame.minX() && x < frame.maxX())
            return index;
    }
    return std::nullopt;
}

std::size_t PickerView::nearestItem(double rowPosition) const {
    std::size_t nearest = 0;
    double distance = std::numeric_limits<double>::infinity();
    for (std::size_t index = 0; index < m_centers.size(); ++index) {
        double gap = std::abs(m_centers[index] - rowPosition);
        // Strict less-than keeps the earlier item on a tie.
        if (gap < distance) {
            distance = gap;
            nearest = index;
        }
    }
    return nearest;
}

bool PickerView::handleTap(graphics::Point point) {
    loadIfNeeded();
    auto item = itemAt(point.x);
    if (!item)
        return false;
    selectItemAnimated(*item, true);
    return true;
}

bool PickerView::handleSwipe(ui::SwipeDirection direction, graphics::Point) {
    loadIfNeeded();
    if (m_items.empty())
        return false;
    // A swipe jumps 80% of the width from the selected centre: in a picker 300 wide with the
    // selection at 80, a left swipe looks for the centre nearest 320.
    double distance = bounds().width() * SwipeDistance;
    double position = itemCenter(m_selectedItem);
    if (direction == ui::SwipeDirection::Left)
        position += distance; // the row moves left: later items come to the middle
    else if (direction == ui::SwipeDirection::Right)
        position -= distance;
    else
        return false;
    auto item = nearestItem(position);
    // A swipe that lands back on the selected item, as happens at either end of the row, is not
    // handled.
    if (item == m_selectedItem)
        return false;
    selectItemAnimated(item, true);
    return true;
}

bool PickerView::applyProperty(const std::string& name, const nlohmann::json& value, const ui::Coder& coder) {
    // Each known property is decoded into its field; any other name goes to View, and View's
    // result is returned.
    if (name == "font")
        m_font = coder.font(value, name);
    else if (name == "highlightedFont")
        m_highlightedFont = coder.font(value, name);
    else if (name == "textColor")
        m_textColor = coder.color(value, name);
    else if (name == "highlightedTextColor")
        m_highlightedTextColor = coder.color(value, name);
    else if (name == "interitemSpacing")
        m_interitemSpacing = coder.number(value, name);
    else if (name == "pickerViewStyle") {
        auto style = coder.string(value, name);
        if (style != "wheel" && style != "flat")
            coder.fail("'pickerViewStyle' must be wheel or flat");
        m_style = style == "flat" ? PickerViewStyle::Flat : PickerViewStyle::Wheel;
    } else
        return View::applyProperty(name, value, coder);
    return true;
}

} // namespace picker
