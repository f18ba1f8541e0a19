/*
 * Drives MultiLineFieldTextView through a launched device. SetUp registers the application classes
 * and a delegate, writes the three-field host interface into a temporary folder, adds that folder
 * to the loader's search path and launches the delegate, whose window loads the host as its root
 * view. Tests find fields by id through the driver, tap and type through it, and read the window's
 * animation log to see what the placeholder animated from and to. A stand-alone field, loaded into
 * no window, checks notification registration and lifetime. TearDown removes the search folder
 * again.
 */
#include "widgets/MultiLineFieldTextView.h"

#include "device/Device.h"
#include "device/Driver.h"
#include "foundation/ClassRegistry.h"
#include "foundation/NotificationCenter.h"
#include "graphics/Color.h"
#include "shell/ApplicationClasses.h"
#include "support/AppTemporaryFolder.h"
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/InterfaceLoader.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <variant>

using graphics::AffineTransform;
using graphics::Color;
using graphics::Rect;

namespace {

// The placeholder's raised position, 10 points up to match PlaceholderRise; it always goes with
// alpha 0 in these tests.
const AffineTransform Raised = AffineTransform::translation(0, -10);

// Three fields on one screen: an empty one to type into, a second empty one beside it, and one whose
// interface file gives it a text.
constexpr const char* HostFile = R"({
    "objects": [{
        "class": "View",
        "frame": [0, 0, 375, 667],
        "properties": {"backgroundColor": "white"},
        "subviews": [
            {"class": "MultiLineFieldTextView", "id": "status", "frame": [20, 80, 300, 60]},
            {"class": "MultiLineFieldTextView", "id": "other", "frame": [20, 160, 300, 60]},
            {"class": "MultiLineFieldTextView", "id": "prefilled", "frame": [20, 240, 300, 60],
             "properties": {"text": "From the file"}}
        ]
    }]
})";

// A one-screen application whose root view comes from the host file.
class FieldHostDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<ui::Application>&,
                                                  const ui::LaunchOptions&) override {
        // The window fills the main screen, and its view controller loads the interface named
        // MultiLineFieldHost, which SetUp writes before launching.
        m_window = ui::Window::create(ui::Screen::main().bounds());
        m_window->setRootViewController(ui::ViewController::createWithNibName("MultiLineFieldHost"));
        m_window->makeKeyAndVisible();
        return true;
    }

private:
    // Holds the window for as long as the delegate lives.
    std::shared_ptr<ui::Window> m_window;
};

// Whether the driver sees this placeholder label on screen.
bool isOnScreen(device::Driver& driver, const std::shared_ptr<ui::Label>& label) {
    // Compares each visible element's view by identity; an element whose view is gone locks to
    // null and never matches.
    for (const auto& element : driver.visibleElements()) {
        if (element.view.lock() == label)
            return true;
    }
    return false;
}

template <typename T>
T valueOf(const ui::AnimatedValue& value) {
    // std::get throws std::bad_variant_access when the log holds another type, so a wrong kind of
    // value fails the test instead of being compared.
    return std::get<T>(value);
}

class MultiLineFieldTextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerApplicationClasses();
        // Registered under the same name that device.launch uses below.
        foundation::ClassRegistry::shared().registerClass(
            "FieldHostDelegate", [](const nlohmann::json&) { return std::make_shared<FieldHostDelegate>(); });
        // The file name must match the nib name the delegate asks for.
        std::ofstream(folder / "MultiLineFieldHost.json") << HostFile;
        ui::InterfaceLoader::addSearchFolder(folder.path());
        device.launch("FieldHostDelegate");
    }

    // Undoes the search folder added in SetUp.
    void TearDown() override { ui::InterfaceLoader::removeSearchFolder(folder.path()); }

    std::shared_ptr<MultiLineFieldTextView> field(const std::string& name) {
        // Ids from the host file are looked up with a leading '#'.
        return driver().findViewAs<MultiLineFieldTextView>("#" + name);
    }
    device::Driver& driver() { return device.driver(); }
    // The launched window's log; tests clear it just before the step they check.
    ui::AnimationLog& log() { return device.window()->animationLog(); }

    // A field built from an interface file of its own, in no window.
    std::shared_ptr<MultiLineFieldTextView> standaloneField() {
        // Loaded with no owner and added to no window, so the test's pointer and the field's own
        // animations are what keep it alive.
        std::ofstream(folder / "LoneField.json")
            << R"({"objects": [{"class": "MultiLineFieldTextView", "frame": [0, 0, 200, 50]}]})";
        auto objects = ui::InterfaceLoader::loadNamed("LoneField", nullptr);
        return std::dynamic_pointer_cast<MultiLineFieldTextView>(objects.at(0));
    }

    AppTemporaryFolder folder;
    // Declared after folder, so the folder exists before the device is built inside it and is
    // destroyed after it.
    device::Device device{folder / "device"};
};

TEST_F(MultiLineFieldTextViewTest, FieldHasItsLookAndShowsTheDefaultPlaceholderInItsInsets) {
    auto status = field("status");
    EXPECT_EQ(status->textColor(), Color::darkGray());
    EXPECT_EQ(status->tintColor(), Color::accent());
    EXPECT_EQ(status->layer().borderColor(), Color::lightGrey());
    EXPECT_EQ(status->layer().borderWidth(), 1);
    EXPECT_EQ(status->layer().cornerRadius(), 8);

    // The field creates this label itself after decoding, with the default text.
    auto placeholder = status->placeholderLabel();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->superview(), status);
    EXPECT_EQ(placeholder->text(), "Add comment here");
    EXPECT_EQ(placeholder->textColor(), Color::lightGrey());
    EXPECT_EQ(placeholder->font(), graphics::Font("HelveticaNeue-Italic", 12));
    EXPECT_EQ(placeholder->textAlignment(), graphics::TextAlignment::Left);
    EXPECT_FALSE(placeholder->translatesAutoresizingMaskIntoConstraints());
    // 8 points in from either side, 5 below the top, one 20-point line.
    EXPECT_EQ(placeholder->frame(), (Rect{8, 5, 284, 20}));
    EXPECT_EQ(placeholder->alpha(), 1);
    EXPECT_TRUE(placeholder->transform().isIdentity());
    EXPECT_TRUE(status->isPlaceholderLabelVisible());
    // At alpha 1 in its home frame the label counts as shown to the driver.
    EXPECT_TRUE(isOnScreen(driver(), placeholder));
}

TEST_F(MultiLineFieldTextViewTest, TextFromTheInterfaceFileStillShowsThePlaceholder) {
    auto prefilled = field("prefilled");
    EXPECT_EQ(prefilled->text(), "From the file");
    // Text from the interface file leaves the placeholder at alpha 1 beside it.
    EXPECT_EQ(prefilled->placeholderLabel()->alpha(), 1);
    EXPECT_TRUE(prefilled->isPlaceholderLabelVisible());
}

TEST_F(MultiLineFieldTextViewTest,
       FirstTypedCharacterFadesThePlaceholderOutTenPointsUpAndDeletingTheLastBringsItBack) {
    auto status = field("status");
    auto placeholder = status->placeholderLabel();
    // Tapping sends typing to this field, and clearing the log drops whatever the tap recorded.
    driver().tap("#status");
    log().clear();

    driver().type("a");
    // last gives the latest record for that view and key, or nothing.
    auto alpha = log().last(*placeholder, "alpha");
    auto transform = log().last(*placeholder, "transform");
    ASSERT_TRUE(alpha && transform);
    EXPECT_EQ(valueOf<double>(alpha->from), 1);
    EXPECT_EQ(valueOf<double>(alpha->to), 0);
    EXPECT_EQ(valueOf<AffineTransform>(transform->from), AffineTransform::identity());
    EXPECT_EQ(valueOf<AffineTransform>(transform->to), Raised);
    // Both properties change in one animation block, so they share its duration, its zero delay
    // and its animation.
    for (const auto& record : {*alpha, *transform}) {
        EXPECT_DOUBLE_EQ(record.duration, 0.3);
        EXPECT_EQ(record.delay, 0);
        EXPECT_EQ(record.animation, alpha->animation);
    }
    // The model values already hold the end state right after typing.
    EXPECT_EQ(placeholder->alpha(), 0);
    EXPECT_EQ(placeholder->transform(), Raised);
    EXPECT_FALSE(status->isPlaceholderLabelVisible());
    EXPECT_FALSE(isOnScreen(driver(), placeholder));

    log().clear();
    // Deleting the only character empties the field, so the handler passes true and the label
    // fades back in at its home position.
    driver().backspace();
    EXPECT_EQ(status->text(), "");
    alpha = log().last(*placeholder, "alpha");
    transform = log().last(*placeholder, "transform");
    ASSERT_TRUE(alpha && transform);
    EXPECT_EQ(valueOf<double>(alpha->from), 0);
    EXPECT_EQ(valueOf<double>(alpha->to), 1);
    EXPECT_EQ(valueOf<AffineTransform>(transform->from), Raised);
    EXPECT_EQ(valueOf<AffineTransform>(transform->to), AffineTransform::identity());
    EXPECT_DOUBLE_EQ(alpha->duration, 0.3);
    EXPECT_DOUBLE_EQ(transform->duration, 0.3);
    EXPECT_TRUE(status->isPlaceholderLabelVisible());
    EXPECT_TRUE(isOnScreen(driver(), placeholder));
}

TEST_F(MultiLineFieldTextViewTest, EveryUserEditAnimatesAgainEvenWhenThePlaceholderStaysHidden) {
    auto status = field("status");
    driver().tap("#status");
    driver().type("a");
    // The driver lets the application settle, so the first fade-out has already finished.
    ASSERT_EQ(ui::Animator::pendingCount(), 0u);

    // One key press, as the keyboard sends it, without letting the application settle.
    status->insertText("b");
    // Although the label is already hidden and raised, a new 0.3-second animation is queued: the
    // handler animates on every change without checking where the label stands. If now is 2.0, it
    // ends at 2.3.
    EXPECT_EQ(ui::Animator::pendingCount(), 1u);
    EXPECT_DOUBLE_EQ(*ui::Animator::pendingEndTime(), device.runLoop().now() + 0.3);
    EXPECT_EQ(status->placeholderLabel()->alpha(), 0);
    EXPECT_EQ(status->placeholderLabel()->transform(), Raised);
}

TEST_F(MultiLineFieldTextViewTest, TypingInAnotherFieldLeavesThisPlaceholderAlone) {
    auto status = field("status");
    driver().tap("#other");
    log().clear();
    driver().type("Library");
    // The status field registered with itself as the object, so notifications from the other field
    // never reach its handler.
    EXPECT_TRUE(log().recordsFor(*status->placeholderLabel()).empty());
    EXPECT_TRUE(status->isPlaceholderLabelVisible());
    EXPECT_FALSE(field("other")->isPlaceholderLabelVisible());
}

TEST_F(MultiLineFieldTextViewTest, SetTextShowsOrHidesThePlaceholderAtOnceWhereItStands) {
    auto status = field("status");
    auto placeholder = status->placeholderLabel();
    log().clear();

    struct Case {
        std::string text;
        double alpha;
    };
    // A single space counts as text and hides the placeholder just as a sentence does; only the
    // empty string shows it.
    for (const auto& [text, alpha] : {Case{"Finished everything", 0}, Case{" ", 0}, Case{"", 1}}) {
        SCOPED_TRACE("\"" + text + "\"");
        status->setText(text);
        EXPECT_EQ(status->text(), text);
        EXPECT_EQ(placeholder->alpha(), alpha);
        EXPECT_EQ(status->isPlaceholderLabelVisible(), alpha == 1);
        EXPECT_TRUE(placeholder->transform().isIdentity());
    }
    // setText sets alpha directly, so nothing is logged or queued and the transform never leaves
    // identity.
    EXPECT_TRUE(log().records().empty());
    EXPECT_EQ(ui::Animator::pendingCount(), 0u);
}

TEST_F(MultiLineFieldTextViewTest, SetTextWithNothingAfterTypingShowsThePlaceholderStillRaised) {
    auto status = field("status");
    auto placeholder = status->placeholderLabel();
    driver().tap("#status");
    driver().type("Problem 7");
    log().clear();

    status->setText("");
    EXPECT_EQ(placeholder->alpha(), 1);
    EXPECT_TRUE(status->isPlaceholderLabelVisible());
    // setText touches only alpha, so the transform keeps the raised value left over from typing.
    EXPECT_EQ(placeholder->transform(), Raised);
    EXPECT_TRUE(log().records().empty());

    // The next user edit animates it from where it stands.
    driver().type("x");
    auto transform = log().last(*placeholder, "transform");
    EXPECT_FALSE(transform); // already raised: nothing moves
    EXPECT_EQ(placeholder->alpha(), 0);
    // Emptying the field by hand animates the label back to identity.
    driver().backspace();
    transform = log().last(*placeholder, "transform");
    ASSERT_TRUE(transform);
    EXPECT_EQ(valueOf<AffineTransform>(transform->to), AffineTransform::identity());
}

TEST_F(MultiLineFieldTextViewTest, LongPlaceholderStaysOneTruncatedLineInsideTheInsets) {
    auto status = field("status");
    status->setPlaceholderText(
        "eg Finished everything but problem 7 and the whole of the reading for Thursday");
    // Settling runs layout, so the frame reflects the constraints.
    device.settle();
    auto placeholder = status->placeholderLabel();
    EXPECT_EQ(placeholder->numberOfLines(), 1);
    EXPECT_EQ(placeholder->lineBreakMode(), graphics::LineBreakMode::TruncateTail);
    // The longer text does not grow the label: the height constraint holds it at 20, and the side
    // constraints hold its width at 284.
    EXPECT_EQ(placeholder->frame(), (Rect{8, 5, 284, 20}));
    driver().expect("whole of the reading");
}

TEST_F(MultiLineFieldTextViewTest, DestroyedFieldIsNoLongerObserved) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto& name = ui::TextView::TextDidChangeNotification;
    // Counted relative to this starting figure, because the host's fields have already registered.
    auto before = center.registrationCount(name);

    auto lone = standaloneField();
    ASSERT_TRUE(lone);
    EXPECT_EQ(center.registrationCount(name), before + 1);
    std::weak_ptr<MultiLineFieldTextView> weak = lone;
    auto label = lone->placeholderLabel();
    lone.reset();
    EXPECT_TRUE(weak.expired());
    // The destructor removed the field's registration.
    EXPECT_EQ(center.registrationCount(name), before);

    // Edits elsewhere go on without it.
    driver().tap("#status");
    driver().type("a");
    // The label has outlived its field and keeps alpha 1, because no handler of the destroyed
    // field ran.
    EXPECT_EQ(label->alpha(), 1);
}

TEST_F(MultiLineFieldTextViewTest, AnimationKeepsTheFieldAliveUntilItEnds) {
    auto lone = standaloneField();
    std::weak_ptr<MultiLineFieldTextView> weak = lone;
    // false starts a fade-out, and its completion holds a shared reference to the field.
    lone->animatePlaceholderLabelUpwards(false);
    lone.reset();
    EXPECT_FALSE(weak.expired());

    // At 0.29 seconds the 0.3-second animation has not completed, so the field is still held.
    device.runLoop().advance(0.29);
    device.runLoop().runUntilIdle();
    EXPECT_FALSE(weak.expired());
    // At 0.30 seconds it completes, and releasing the completion drops the last reference.
    device.runLoop().advance(0.01);
    device.runLoop().runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

} // namespace
