#pragma once

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "picker/PickerViewDataSource.h"
#include "picker/PickerViewDelegate.h"
#include "picker/PickerViewStyle.h"
#include "ui/View.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
}

namespace picker {

// A horizontally scrolling row of text items with the selected item in the middle, drawn in the
// highlighted font and colour. Each item is a label of its own. A tap on an item selects it; a swipe
// moves the row by most of its width and selects the item that comes to rest in the middle. Either
// reports the selection to the delegate once. The selected item starts at 0.
class PickerView : public ui::View {
public:
    static std::shared_ptr<PickerView> create(const graphics::Rect& frame = {});
    static std::shared_ptr<PickerView> createWithCoder(const ui::Coder& coder);

    static constexpr double AnimationDuration = 0.25;

    std::shared_ptr<PickerViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::weak_ptr<PickerViewDataSource>& dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<PickerViewDelegate>& delegate);

    graphics::Font font() const { return m_font; }
    void setFont(const graphics::Font& font);
    graphics::Font highlightedFont() const { return m_highlightedFont; }
    void setHighlightedFont(const graphics::Font& font);
    graphics::Color textColor() const { return m_textColor; }
    void setTextColor(graphics::Color color);
    graphics::Color highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(graphics::Color color);
    double interitemSpacing() const { return m_interitemSpacing; }
    void setInteritemSpacing(double spacing);
    PickerViewStyle pickerViewStyle() const { return m_style; }
    void setPickerViewStyle(PickerViewStyle style) { m_style = style; }

    // Reads the items again; the selection stays where it was, or moves to the last item.
    void reloadData();
    std::size_t numberOfItems();
    std::size_t selectedItem() const { return m_selectedItem; }
    // Selects the item, brings it to the middle and reports it to the delegate (also when it was
    // already selected). An item that does not exist is logged and ignored.
    void selectItemAnimated(std::size_t item, bool animated);
    // Brings the item to the middle and highlights it without reporting anything.
    void scrollToItemAnimated(std::size_t item, bool animated);

    // The item labels, in item order (for the renderer and tests).
    const std::vector<std::shared_ptr<ui::Label>>& itemLabels();

    void layoutSubviews() override;
    bool handleTap(graphics::Point point) override;
    bool handleSwipe(ui::SwipeDirection direction, graphics::Point point) override;

protected:
    PickerView();
    bool applyProperty(const std::string& name, const nlohmann::json& value, const ui::Coder& coder) override;

private:
    std::shared_ptr<PickerView> self();
    void loadIfNeeded();
    void restyle();
    // Where item `index` is centred along the row, before the row is moved.
    double itemCenter(std::size_t index) const;
    double itemWidth(std::size_t index) const;
    void placeItems();
    void moveTo(std::size_t item, bool animated);
    std::optional<std::size_t> itemAt(double x);
    std::size_t nearestItem(double rowPosition) const;

    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    graphics::Font m_font{"HelveticaNeue-Light", 20};
    graphics::Font m_highlightedFont{"HelveticaNeue", 20};
    graphics::Color m_textColor = graphics::Color::darkGray();
    graphics::Color m_highlightedTextColor = graphics::Color::black();
    double m_interitemSpacing = 0;
    PickerViewStyle m_style = PickerViewStyle::Wheel;

    struct Item {
        std::string title;
        graphics::Size margin;
        double textWidth = 0;
        double textHeight = 0;
    };
    std::vector<Item> m_items;
    std::vector<double> m_centers; // item centres along the row
    std::vector<std::shared_ptr<ui::Label>> m_labels;
    std::size_t m_selectedItem = 0;
    bool m_needsReload = true;
};

} // namespace picker
