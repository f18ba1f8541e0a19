/*
 * Builds a small two-tab app for the device tests. A registered factory makes SampleAppDelegate,
 * whose launch creates a window with a tab bar holding a Notes navigation stack and an About
 * stack. The notes screen does not build its own views: it receives its text field, count label
 * and top constraint through bindOutlet, and resolves its button and bar-item actions through
 * actionNamed, both by name from static tables. Adding a note appends the field's text to m_notes
 * and refreshes the count label, and Details pushes a screen showing the last note. The tap
 * recogniser is made once in viewDidLoad and is attached to the view only between the field's
 * begin-editing and end-editing callbacks.
 */
#include "SampleApp.h"

#include "foundation/ClassRegistry.h"
#include "foundation/Text.h"
#include "ui/ActionTable.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/OutletTable.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <vector>

namespace {

// Pushed screen that shows a single note; the note is stored when the screen is created and read
// only when its view loads.
class SampleDetailViewController : public ui::ViewController {
public:
    // The screen is built with new inside a shared_ptr because the constructor is private, which
    // std::make_shared cannot reach.
    static std::shared_ptr<SampleDetailViewController> create(const std::string& note) {
        auto screen = std::shared_ptr<SampleDetailViewController>(new SampleDetailViewController());
        screen->m_note = note;
        screen->setTitle("Details");
        return screen;
    }
    void viewDidLoad() override {
        auto label = ui::Label::create({20, 100, 335, 24});
        // When the list is empty, showDetails passes "none", so the label reads "Last note: none".
        label->setText("Last note: " + m_note);
        view()->addSubview(label);
    }

private:
    SampleDetailViewController() = default;
    std::string m_note;
};

// The notes screen is its own text field delegate, so it sees every edit and every press of return
// on the note field.
class SampleNotesViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<SampleNotesViewController> create() {
        auto screen = std::shared_ptr<SampleNotesViewController>(new SampleNotesViewController());
        screen->setTitle("Notes");
        return screen;
    }

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        // This needs the noteField outlet to be bound by now, because an unbound weak_ptr locks to
        // null.
        m_noteField.lock()->setDelegate(sharedAs<ui::TextFieldDelegate>());
        // The bar button names its action "showDetails", with no colon, and actionNamed resolves
        // it on this screen.
        auto self = sharedAs<ui::Responder>();
        navigationItem()->setRightBarButtonItem(
            ui::BarButtonItem::create("Details", ui::BarButtonItemStyle::Plain, self, "showDetails"));
        // Ends editing on a tap anywhere; attached only while the field is being edited.
        m_tapGesture = ui::TapGestureRecognizer::createWithTargetAction(view(), "endEditing:");
    }

    // Attaching here and detaching in textFieldDidEndEditing means taps reach the screen's
    // controls normally whenever nothing is being edited.
    void textFieldDidBeginEditing(const std::shared_ptr<ui::TextField>&) override {
        view()->addGestureRecognizer(m_tapGesture);
    }
    void textFieldDidEndEditing(const std::shared_ptr<ui::TextField>&) override {
        view()->removeGestureRecognizer(m_tapGesture);
    }

    // Notes are at most 10 characters; return adds the note.
    bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<ui::TextField>& field,
                                                                 ui::TextRange range,
                                                                 const std::string& replacement) override {
        // The length is counted in UTF-16 units, so a character outside the basic plane counts as
        // two. For example, with 10 units typed, inserting "e" gives 10 + 1 - 0 = 11 and is
        // refused, while replacing 3 selected units with "ab" gives 10 + 2 - 3 = 9 and is allowed.
        // A deletion has an empty replacement, so it always shrinks the count.
        return foundation::Text::utf16Length(field->text()) + foundation::Text::utf16Length(replacement) -
                   range.length <=
               10;
    }
    // Return takes the same path as the Add button, with a null sender, so an empty field also
    // brings up the alert on return.
    bool textFieldShouldReturn(const std::shared_ptr<ui::TextField>&) override {
        addNote(nullptr);
        return false;
    }

    // The table is static, so it is built once and shared by every instance. Names it does not
    // know fall through to the base class.
    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override {
        static const ui::OutletTable<SampleNotesViewController> table{
            {"noteField", &SampleNotesViewController::m_noteField},
            {"countLabel", &SampleNotesViewController::m_countLabel},
            {"fieldTopConstraint", &SampleNotesViewController::m_fieldTop},
        };
        return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
    }
    // Actions that take a sender end in a colon; showDetails takes no arguments and has none,
    // matching the name its bar button uses.
    ui::ActionHandler actionNamed(const std::string& name) override {
        static const ui::ActionTable<SampleNotesViewController> table{
            {"addNote:", &SampleNotesViewController::addNote},
            {"clearAll:", &SampleNotesViewController::clearAll},
            {"showDetails", &SampleNotesViewController::showDetails},
        };
        if (auto handler = table.bind(*this, name))
            return handler;
        return ViewController::actionNamed(name);
    }

private:
    SampleNotesViewController() = default;

    // An empty field shows an alert instead of adding anything. The OK handler captures the field
    // strongly and makes it first responder again.
    void addNote(const ui::Sender&) {
        auto field = m_noteField.lock();
        if (field->text().empty()) {
            auto alert = ui::AlertController::create("Empty note", "Type something first.",
                                                     ui::AlertControllerStyle::Alert);
            alert->addAction(
                ui::AlertAction::create("OK", ui::AlertActionStyle::Default,
                                        [field](const auto&) { field->becomeFirstResponder(); }));
            alert->view()->setTintColor(graphics::Color::accent());
            presentViewControllerAnimatedCompletion(alert, true, {});
            return;
        }
        // A non-empty note is appended, the field is emptied for the next one, and the count is
        // redrawn; after two notes the label reads "2 notes".
        m_notes.push_back(field->text());
        field->setText("");
        showCount();
    }

    void clearAll(const ui::Sender&) {
        auto alert =
            ui::AlertController::create("Clear all notes?", "", ui::AlertControllerStyle::ActionSheet);
        // The sheet's action holds only a weak reference, so it does not keep the screen alive. If
        // the screen is gone when Yes is tapped, nothing happens.
        std::weak_ptr<SampleNotesViewController> weak = sharedAs<SampleNotesViewController>();
        alert->addAction(
            ui::AlertAction::create("Yes", ui::AlertActionStyle::Destructive, [weak](const auto&) {
                if (auto self = weak.lock()) {
                    self->m_notes.clear();
                    self->showCount();
                    // The field slides down a little to show the list is empty.
                    ui::View::animateWithDurationAnimations(0.3, [self] {
                        auto top = self->m_fieldTop.lock();
                        // The 20 is added to the current constant, so each clear moves the field a
                        // further 20 down rather than to a fixed place.
                        top->setConstant(top->constant() + 20);
                        // The layout pass runs inside the animation block, so the frame change
                        // that the new constant causes is the thing that gets animated.
                        self->view()->layoutIfNeeded();
                    });
                }
            }));
        // The No action has no handler, so choosing it only dismisses the sheet.
        alert->addAction(ui::AlertAction::create("No", ui::AlertActionStyle::Cancel));
        presentViewControllerAnimatedCompletion(alert, true, {});
    }

    // This relies on the screen sitting inside a navigation controller, as the app delegate
    // arranges for it.
    void showDetails() {
        navigationController()->pushViewControllerAnimated(
            SampleDetailViewController::create(m_notes.empty() ? "none" : m_notes.back()), true);
    }

    // For example, 0 notes gives "No notes", 1 gives "1 note" and 3 gives "3 notes".
    void showCount() {
        auto label = m_countLabel.lock();
        label->setText(m_notes.empty()
                           ? "No notes"
                           : std::to_string(m_notes.size()) + (m_notes.size() == 1 ? " note" : " notes"));
    }

    // The recogniser is held strongly because it is attached and detached again and again over the
    // screen's life.
    std::shared_ptr<ui::TapGestureRecognizer> m_tapGesture;
    // These are weak, so the screen does not own them; a lock returns null if the view is gone or
    // was never bound.
    std::weak_ptr<ui::TextField> m_noteField;
    std::weak_ptr<ui::Label> m_countLabel;
    std::weak_ptr<ui::LayoutConstraint> m_fieldTop;
    std::vector<std::string> m_notes;
};

// launches counts the calls to the launch callback; nothing in this class reads it.
class SampleAppDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window;
    int launches = 0;

    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<ui::Application>& application,
                                                  const ui::LaunchOptions&) override {
        ++launches;
        application->setStatusBarStyle(ui::StatusBarStyle::LightContent);
        window = ui::Window::create(ui::Screen::main().bounds());
        auto tabs = ui::TabBarController::create();
        auto notes =
            ui::NavigationController::createWithRootViewController(SampleNotesViewController::create());
        notes->tabBarItem()->setTitle("Notes");
        auto aboutScreen = ui::ViewController::create();
        aboutScreen->setTitle("About");
        auto about = ui::NavigationController::createWithRootViewController(aboutScreen);
        about->tabBarItem()->setTitle("About");
        // The tab order given here, Notes then About, is the order in which the tabs appear on
        // screen.
        tabs->setViewControllers({notes, about});
        tabs->tabBar()->setTintColor(graphics::Color::accent());
        window->setRootViewController(tabs);
        window->setBackgroundColor(graphics::Color::whiteColor());
        window->makeKeyAndVisible();
        return true;
    }
    ui::InterfaceOrientationMask
    applicationSupportedInterfaceOrientationsForWindow(const std::shared_ptr<ui::Application>&,
                                                       const std::shared_ptr<ui::Window>&) override {
        // Only portrait is allowed, so the device refuses to rotate to any other orientation.
        return ui::InterfaceOrientationMask::Portrait;
    }
};

} // namespace

// The contains check lets every test's SetUp call this again without registering the class a
// second time. The factory ignores its JSON argument.
void registerSampleApp() {
    auto& registry = foundation::ClassRegistry::shared();
    if (!registry.contains("SampleAppDelegate"))
        registry.registerClass("SampleAppDelegate",
                               [](const nlohmann::json&) { return std::make_shared<SampleAppDelegate>(); });
}
