/*
 * Tests the horizontal picker through a screen that is both its data source and its delegate. The
 * screen either binds a picker from an interface file to its weak outlet or, with no file, builds
 * one in viewDidLoad. Either way it styles the picker there, after any file properties are
 * applied. The items are five class titles, and each reported selection is appended to selections,
 * so tests can check what the picker reports and when. The file test finds the picker class
 * through the class registry and a temporary interface folder.
 */
#include "picker/PickerView.h"
#include "foundation/ClassRegistry.h"
#include "picker/PickerClasses.h"
#include "support/AppTemporaryFolder.h"
#include "support/DeviceFixture.h"
#include "support/HostApplication.h"
#include "ui/InterfaceLoader.h"
#include "ui/Label.h"
#include "ui/OutletTable.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The picker's data source and delegate, with a picker from its interface file or made in code.
class ClassPickerScreen : public ui::ViewController,
                          public picker::PickerViewDataSource,
                          public picker::PickerViewDelegate {
public:
    // The constructor is private, so every screen is owned by a shared pointer, which
    // shared_from_this in viewDidLoad needs. An empty name means no interface file.
    static std::shared_ptr<ClassPickerScreen> create(std::string nibName) {
        auto screen = std::shared_ptr<ClassPickerScreen>(new ClassPickerScreen());
        if (!nibName.empty())
            screen->setNibName(std::move(nibName));
        return screen;
    }

    std::vector<std::string> items{"ARTH 101", "BIOL 200", "CHEM 310", "MATH 120", "PHYS 230"};
    std::vector<std::size_t> selections;
    // Width and height added around each item's title, as checked in the first test.
    graphics::Size margin{20, 10};

    std::shared_ptr<picker::PickerView> picker() const { return m_picker.lock(); }

    void viewDidLoad() override {
        auto self = std::static_pointer_cast<ClassPickerScreen>(shared_from_this());
        // Without a bound outlet, the screen makes its own picker. m_picker is only a weak
        // pointer, so m_ownPicker keeps that picker alive alongside the view's hold on it.
        if (!m_picker.lock()) {
            m_ownPicker = picker::PickerView::create({0, 100, 375, 50});
            view()->addSubview(m_ownPicker);
            m_picker = m_ownPicker;
        }
        auto picker = m_picker.lock();
        // The screen itself serves as the picker's data source and delegate.
        picker->setDataSource(self);
        picker->setDelegate(self);
        picker->setFont(graphics::Font("HelveticaNeue-Light", 16));
        picker->setHighlightedFont(graphics::Font("HelveticaNeue-Bold", 18));
        picker->setTextColor(graphics::Color::rgb255(163, 165, 165));
        picker->setHighlightedTextColor(graphics::Color::accent());
        // Styles are set after any interface file has loaded, so they override the file's values,
        // as the file test shows with its wheel style.
        picker->setPickerViewStyle(picker::PickerViewStyle::Flat);
    }

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override {
        // Maps the "horizontalPicker" outlet to the weak member. Names not in the table go on to
        // the base screen.
        static const ui::OutletTable<ClassPickerScreen> table{
            {"horizontalPicker", &ClassPickerScreen::m_picker}};
        return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
    }

    std::size_t numberOfItemsInPickerView(const std::shared_ptr<picker::PickerView>&) override {
        return items.size();
    }
    std::string pickerViewTitleForItem(const std::shared_ptr<picker::PickerView>&,
                                       std::size_t item) override {
        // at throws for any item outside the five.
        return items.at(item);
    }
    graphics::Size pickerViewMarginForItem(const std::shared_ptr<picker::PickerView>&, std::size_t) override {
        return margin;
    }
    void pickerViewDidSelectItem(const std::shared_ptr<picker::PickerView>&, std::size_t item) override {
        // Every report is recorded, repeats included, so tests can count the calls.
        selections.push_back(item);
    }

private:
    ClassPickerScreen() = default;
    std::weak_ptr<picker::PickerView> m_picker;
    std::shared_ptr<picker::PickerView> m_ownPicker;
};

class PickerViewTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    // Created before SetUp with no interface file, so the picker is the one viewDidLoad builds.
    std::shared_ptr<ClassPickerScreen> screen = ClassPickerScreen::create("");

    void SetUp() override { HostApplication::launch(fixture, screen); }

    // The label of the item shown in the middle of the picker.
    std::shared_ptr<ui::Label> middleLabel() {
        auto picker = screen->picker();
        for (const auto& label : picker->itemLabels()) {
            auto frame = label->frame();
            // Finds the label whose frame spans the picker's horizontal midpoint. The half-open
            // check means two touching labels cannot both match at their shared border.
            if (frame.minX() <= picker->bounds().midX() && frame.maxX() > picker->bounds().midX())
                return label;
        }
        // Null when no label covers the middle.
        return nullptr;
    }
};

TEST_F(PickerViewTest, TheFirstItemStartsSelectedAndHighlighted) {
    auto picker = screen->picker();
    // The picker starts on item 0 but does not report it.
    EXPECT_EQ(picker->selectedItem(), 0u);
    EXPECT_EQ(picker->numberOfItems(), 5u);
    EXPECT_TRUE(screen->selections.empty()) << "nothing is reported before a selection";
    auto middle = middleLabel();
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->text(), "ARTH 101");
    EXPECT_EQ(middle->font().name(), "HelveticaNeue-Bold");
    EXPECT_EQ(middle->textColor(), graphics::Color::accent());
    auto other = picker->itemLabels()[1];
    EXPECT_EQ(other->font().name(), "HelveticaNeue-Light");
    EXPECT_EQ(other->textColor(), graphics::Color::rgb255(163, 165, 165));
    // The margin widens each item by twice its width and grows its label by its height on each side.
    auto frame = picker->itemLabels()[0]->frame();
    // With a margin of 20 by 10, each label is at least 20 high and 40 wide, and the next label
    // starts where the first one ends.
    EXPECT_GE(frame.height(), 20);
    EXPECT_EQ(picker->itemLabels()[1]->frame().minX(), frame.maxX());
    EXPECT_GE(frame.width(), 40);
}

TEST_F(PickerViewTest, SelectingInCodeReportsEveryTime) {
    auto picker = screen->picker();
    // Each valid call reports, even a repeat of the selected item. Item 9 is past the end and is
    // ignored without a report.
    picker->selectItemAnimated(3, false);
    picker->selectItemAnimated(3, true);
    picker->selectItemAnimated(9, true); // no such item
    // Lets the animated selections finish before anything is checked.
    fixture.settle();
    EXPECT_EQ(screen->selections, (std::vector<std::size_t>{3, 3}));
    EXPECT_EQ(picker->selectedItem(), 3u);
    EXPECT_EQ(middleLabel()->text(), "MATH 120");
    // Scrolling in code moves the selection without any report.
    picker->scrollToItemAnimated(1, false);
    EXPECT_EQ(picker->selectedItem(), 1u);
    EXPECT_EQ(screen->selections.size(), 2u) << "scrolling in code reports nothing";
}

TEST_F(PickerViewTest, ATapOnAnItemSelectsItAndReportsOnce) {
    // A tap on a title selects it with one report and moves the bold font to it.
    fixture.driver().tap("BIOL 200");
    EXPECT_EQ(screen->selections, std::vector<std::size_t>{1});
    EXPECT_EQ(middleLabel()->text(), "BIOL 200");
    EXPECT_EQ(middleLabel()->font().name(), "HelveticaNeue-Bold");
    EXPECT_EQ(screen->picker()->itemLabels()[0]->font().name(), "HelveticaNeue-Light");
}

TEST_F(PickerViewTest, ASwipeMovesTheRowAndReportsTheItemThatComesToRest) {
    auto& driver = fixture.driver();
    // A left swipe on the first item comes to rest on some later item and reports only that one.
    driver.swipe(ui::SwipeDirection::Left, "ARTH 101");
    ASSERT_EQ(screen->selections.size(), 1u);
    auto item = screen->selections.back();
    EXPECT_GT(item, 0u);
    EXPECT_EQ(screen->picker()->selectedItem(), item);
    EXPECT_EQ(middleLabel()->text(), screen->items[item]);

    // At the last item a further swipe has nowhere to go.
    screen->picker()->selectItemAnimated(4, false);
    screen->selections.clear();
    // From the last item, a left swipe has nowhere to go and reports nothing. A right swipe then
    // goes back and reports once.
    driver.swipe(ui::SwipeDirection::Left, "PHYS 230");
    EXPECT_TRUE(screen->selections.empty());
    driver.swipe(ui::SwipeDirection::Right, "PHYS 230");
    EXPECT_EQ(screen->selections.size(), 1u);
    EXPECT_LT(screen->picker()->selectedItem(), 4u);
}

TEST(PickerViewFileTest, APickerComesFromAnInterfaceFileThroughTheClassRegistry) {
    DeviceFixture fixture;
    AppTemporaryFolder interfaces;
    // The file describes a full-screen view holding a picker bound to the outlet, with spacing 4
    // and a wheel style.
    std::ofstream(interfaces / "ClassPickerScreen.json") << R"({"objects": [{
        "class": "View", "frame": [0, 0, 375, 667],
        "subviews": [{"class": "PickerView", "outlet": "horizontalPicker", "frame": [0, 80, 375, 44],
                      "properties": {"interitemSpacing": 4, "pickerViewStyle": "wheel"}}]
    }]})";
    // The search folder and class registration must be in place before launch, which loads the
    // file. The folder is removed afterwards.
    ui::InterfaceLoader::addSearchFolder(interfaces.path());
    picker::registerPickerClasses();
    ASSERT_TRUE(foundation::ClassRegistry::shared().contains("PickerView"));
    auto screen = ClassPickerScreen::create("ClassPickerScreen");
    HostApplication::launch(fixture, screen);
    ui::InterfaceLoader::removeSearchFolder(interfaces.path());

    auto picker = screen->picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->frame(), graphics::Rect(0, 80, 375, 44));
    EXPECT_EQ(picker->interitemSpacing(), 4);
    // The style is Flat rather than wheel because viewDidLoad sets it after the file's properties.
    EXPECT_EQ(picker->pickerViewStyle(), picker::PickerViewStyle::Flat)
        << "the screen's own setting comes after";
    auto labels = picker->itemLabels();
    // The spacing of 4 shows as the gap between the first two labels.
    EXPECT_EQ(labels[1]->frame().minX(), labels[0]->frame().maxX() + 4);
    fixture.driver().tap("BIOL 200");
    // Taps still reach the screen's delegate through a picker made from the file.
    EXPECT_EQ(screen->selections, std::vector<std::size_t>{1});
}

} // namespace
