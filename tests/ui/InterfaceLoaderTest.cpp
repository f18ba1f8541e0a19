/*
 * Loads interface files by name and checks what the loader builds from them. A screen's file can
 * create registered custom classes, bind weak outlets and actions on the owning screen, and set up
 * constraint outlets and text styling. Broken files must fail with an error naming both the file
 * and the key that was at fault. The fixture registers `BadgeView` and adds two search folders in
 * `SetUp`, so every load in a test can find both the checked-in files and the files written into
 * the scratch folder. `TearDown` undoes all of this so one test cannot leak into the next.
 */
#include "ui/InterfaceLoader.h"
#include "TestScreens.h"
#include "foundation/ClassRegistry.h"
#include "support/DeviceFixture.h"
#include "ui/Coder.h"
#include "ui/InterfaceError.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/OutletTable.h"
#include "ui/ReturnKey.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Checked-in interface files sit in an `interface` folder beside this source file, found from
// `__FILE__` at compile time.
const std::filesystem::path InterfaceFolder = std::filesystem::path(__FILE__).parent_path() / "interface";

// A custom view built from its file values, then set up in code as a custom class does.
class BadgeView : public ui::View {
public:
    // The constructor is private, so the registered factory is the only way to build one. `decode`
    // is handed the new instance together with the coder.
    static std::shared_ptr<BadgeView> createWithCoder(const ui::Coder& coder) {
        return decode(std::shared_ptr<BadgeView>(new BadgeView()), coder);
    }
    std::string badgeText;
    bool setUp = false;

protected:
    // The base class decodes first, so `frame()` already holds the file's value when the custom
    // setup runs. `setUp` is true only when that frame is 100 wide, which proves the order.
    void initWithCoder(const ui::Coder& coder) override {
        View::initWithCoder(coder);
        badgeText = coder.string(coder.at("badgeText"), "badgeText");
        setUp = frame().width() == 100;
    }

private:
    BadgeView() = default;
};

// The owner passed to the loader: file outlets and actions are looked up through its two
// overrides.
class FormScreen : public ui::ViewController {
public:
    static std::shared_ptr<FormScreen> create() { return std::shared_ptr<FormScreen>(new FormScreen()); }

    // Outlets are weak, so the view hierarchy, not the screen, keeps these objects alive (see
    // `OutletsAreWeak`).
    std::weak_ptr<ui::TextField> nameField;
    std::weak_ptr<BadgeView> badge;
    std::weak_ptr<ui::LayoutConstraint> nameTopConstraint;
    int saves = 0;

    // The static table is built once and shared by every instance. Names it does not know fall
    // through to the base class, whose answer decides whether the loader treats the outlet as
    // unknown.
    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override {
        static const ui::OutletTable<FormScreen> table{
            {"nameField", &FormScreen::nameField},
            {"badge", &FormScreen::badge},
            {"nameTopConstraint", &FormScreen::nameTopConstraint},
        };
        return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
    }
    // Maps the file's `save:` action to `save`. Any other name goes to the base class.
    ui::ActionHandler actionNamed(const std::string& name) override {
        static const ui::ActionTable<FormScreen> table{{"save:", &FormScreen::save}};
        if (auto handler = table.bind(*this, name))
            return handler;
        return ViewController::actionNamed(name);
    }

private:
    FormScreen() = default;
    // Counts how many times the action fires, so a single tap can be checked to fire it exactly
    // once.
    void save(const ui::Sender&) { ++saves; }
};

class InterfaceLoaderTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    std::filesystem::path scratch = fixture.folder() / "interface";

    // The class must be registered before any load, because a file names `BadgeView` by string and
    // the registry builds it from that object's JSON values.
    void SetUp() override {
        foundation::ClassRegistry::shared().registerClass("BadgeView", [](const nlohmann::json& values) {
            return BadgeView::createWithCoder(ui::Coder(values));
        });
        ui::InterfaceLoader::addSearchFolder(InterfaceFolder);
        std::filesystem::create_directories(scratch);
        ui::InterfaceLoader::addSearchFolder(scratch);
    }
    void TearDown() override {
        ui::InterfaceLoader::removeSearchFolder(InterfaceFolder);
        ui::InterfaceLoader::removeSearchFolder(scratch);
        foundation::ClassRegistry::shared().unregisterClass("BadgeView");
    }

    // Writes `<name>.json` into the scratch folder. That folder is a search folder, so
    // `loadNamed(name, ...)` finds the file.
    void write(const std::string& name, const std::string& json) {
        std::ofstream(scratch / (name + ".json")) << json;
    }
};

TEST_F(InterfaceLoaderTest, AScreenLoadsItsFileWithCustomClassOutletsActionsAndAConstraintOutlet) {
    auto screen = FormScreen::create();
    // Showing the screen loads its view, and with it the screen's file, so every outlet below is
    // bound by the time `showWindow` returns.
    auto window = fixture.showWindow(screen);

    auto field = screen->nameField.lock();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholder(), "Name");
    EXPECT_EQ(field->accessibilityIdentifier(), "nameField");
    auto badge = screen->badge.lock();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->badgeText, "New");
    EXPECT_TRUE(badge->setUp);
    EXPECT_EQ(badge->backgroundColor(), graphics::Color::accent());
    EXPECT_EQ(badge->layer().cornerRadius(), 4);

    auto top = screen->nameTopConstraint.lock();
    ASSERT_TRUE(top);
    // The file puts the field 120 from the top, so its frame starts at y 120. Setting the constant
    // to 228 and laying out moves it to y 228.
    EXPECT_EQ(top->constant(), 120);
    EXPECT_EQ(field->frame(), graphics::Rect(20, 120, 335, 30));
    top->setConstant(228);
    screen->view()->layoutIfNeeded();
    EXPECT_EQ(field->frame().minY(), 228);

    // The tap point is expected to land on the button wired to `save:`.
    window->sendTap({100, 420});
    EXPECT_EQ(screen->saves, 1);

    // Index 3 depends on the order of the views in the file: the fourth subview is the caption
    // label.
    auto caption = std::dynamic_pointer_cast<ui::Label>(screen->view()->subviews()[3]);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->accessibilityIdentifier(), "caption");
    EXPECT_EQ(caption->font(), graphics::Font("HelveticaNeue-Light", 18));
    EXPECT_EQ(caption->textColor(), graphics::Color::midGrey());
    EXPECT_EQ(caption->textAlignment(), graphics::TextAlignment::Center);
}

TEST_F(InterfaceLoaderTest, OutletsAreWeak) {
    auto screen = FormScreen::create();
    // Keeping the returned top-level objects keeps the file's views alive. One object is expected
    // from this file.
    auto objects = ui::InterfaceLoader::loadNamed("FormScreen", screen);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_FALSE(screen->nameField.expired());
    objects.clear();
    // With the objects cleared and the view dropped, nothing holds the field strongly, so the weak
    // outlet expires.
    screen->setView(nullptr);
    EXPECT_TRUE(screen->nameField.expired());
}

struct BrokenFile {
    const char* name;
    const char* json;
    const char* expected; // the name the message must carry
};

// Each case writes its own broken file into the scratch folder, then loads it with a `FormScreen`
// owner.
class BrokenFileTest : public InterfaceLoaderTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, FailsLoudlyWithTheFileAndTheName) {
    const auto& broken = GetParam();
    write(broken.name, broken.json);
    auto screen = FormScreen::create();
    try {
        ui::InterfaceLoader::loadNamed(broken.name, screen);
        // Reached only if `loadNamed` returns instead of throwing.
        FAIL() << "loading " << broken.name << " did not fail";
    } catch (const ui::InterfaceError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find(std::string(broken.name) + ".json"), std::string::npos) << message;
        EXPECT_NE(message.find(broken.expected), std::string::npos) << message;
    }
}

// The name generator uses each case's `name` as the test name, so every name must be a valid
// identifier and unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    ::testing::Values(
        BrokenFile{"UnknownOutlet", R"({"objects": [{"class": "Label", "outlet": "nameLabel"}]})",
                   "nameLabel"},
        BrokenFile{"WrongOutletType", R"({"objects": [{"class": "Label", "outlet": "nameField"}]})",
                   "nameField"},
        BrokenFile{"UnknownClass", R"({"objects": [{"class": "Sparkle"}]})", "Sparkle"},
        BrokenFile{"UnknownAction",
                   R"({"objects": [{"class": "Button", "actions": [{"action": "launch:"}]}]})", "launch:"},
        BrokenFile{"UnknownProperty", R"({"objects": [{"class": "Label", "properties": {"txt": "x"}}]})",
                   "txt"},
        BrokenFile{"BadColour",
                   R"({"objects": [{"class": "View", "properties": {"backgroundColor": "#12"}}]})",
                   "backgroundColor"},
        BrokenFile{
            "UnknownItem",
            R"({"objects": [{"class": "View", "constraints": [{"first": "ghost", "attribute": "top"}]}]})",
            "ghost"},
        BrokenFile{"UnknownReturnKey",
                   R"({"objects": [{"class": "TextField", "properties": {"returnKeyType": "enter"}}]})",
                   "returnKeyType"},
        BrokenFile{"NotJson", "{objects", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each return key type a file names reaches the field, and the keyboard gives it the phone's title.
TEST_F(InterfaceLoaderTest, ReturnKeyTypesAreReadByNameAndTitledAsOnThePhone) {
    // Each pair is a file value and the title the keyboard shows for it. `default` is titled
    // lowercase `return`.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"default", "return"},    {"go", "Go"},
        {"next", "Next"},         {"done", "Done"},
        {"send", "Send"},         {"search", "Search"},
        {"join", "Join"},         {"route", "Route"},
        {"continue", "Continue"}, {"emergencyCall", "Emergency Call"},
    };
    for (const auto& [name, title] : cases) {
        write("ReturnKey_" + name,
              R"({"objects": [{"class": "TextField", "properties": {"returnKeyType": ")" + name + R"("}}]})");
        // A null owner loads the file with no outlets or actions to bind. The single top-level
        // object is expected to be the text field.
        auto objects = ui::InterfaceLoader::loadNamed("ReturnKey_" + name, nullptr);
        auto field = objects.empty() ? nullptr : std::dynamic_pointer_cast<ui::TextField>(objects.front());
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(ui::ReturnKey::title(field->returnKeyType()), title) << name;
    }
}

// A name with no file behind it throws, yet a plain view controller that has no file still gets an
// empty view of its own.
TEST_F(InterfaceLoaderTest, AMissingFileIsAnErrorAndAScreenWithoutOneGetsAPlainView) {
    EXPECT_THROW(ui::InterfaceLoader::loadNamed("NoSuchScreen", nullptr), ui::InterfaceError);
    auto plain = ui::ViewController::create();
    EXPECT_TRUE(plain->view());
    EXPECT_TRUE(plain->view()->subviews().empty());
}

} // namespace
