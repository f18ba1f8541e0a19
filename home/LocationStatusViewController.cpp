/*
 * Form for activating a class with a location and a status. setUp stores the class title and the
 * location before the view loads, and viewDidLoad copies them into the fields, which share one
 * delegate. Editing a location that is already filled in first needs a "Yes" in a confirmation
 * alert. The status is capped in UTF-16 units, and a label shows how many are left. checkAndSend
 * requires a location and asks for confirmation before sending an empty status.
 */
#include "home/LocationStatusViewController.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "ui/ActionTable.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/Label.h"
#include "ui/OutletTable.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"
#include "widgets/MultiLineFieldTextView.h"

#include <algorithm>

namespace {

constexpr const char* StatusPlaceholder = "eg Finished everything but problem 7";
constexpr const char* LocationPlaceholder = "eg Quessel Library";
// Room under the fields so that the last of them can scroll clear of the form's bottom edge.
const graphics::EdgeInsets ScrollViewContentInset{0, 0, 60, 0};

} // namespace

// m_location is read only in viewDidLoad, so this must run before the view loads for the location
// to show. Clearing the flag makes a reused screen ask again before a filled-in location can be
// edited.
void LocationStatusViewController::setUp(const std::string& classTitle, const std::string& location) {
    setTitle(classTitle);
    m_location = location;
    m_fromLocationAlert = false;
}

bool LocationStatusViewController::bindOutlet(const std::string& name,
                                              const std::shared_ptr<foundation::Object>& object) {
    // A static table shared by all instances maps outlet names to members; a name not found here
    // goes on to the base class.
    static const ui::OutletTable<LocationStatusViewController> table{
        {"statusField", &LocationStatusViewController::m_statusField},
        {"charsRemainingLabel", &LocationStatusViewController::m_charsRemainingLabel},
        {"locationField", &LocationStatusViewController::m_locationField},
        {"scrollView", &LocationStatusViewController::m_scrollView},
    };
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

ui::ActionHandler LocationStatusViewController::actionNamed(const std::string& name) {
    static const ui::ActionTable<LocationStatusViewController> table{
        {"resignAllKeyboards", &LocationStatusViewController::resignAllKeyboards},
    };
    // An empty handler means the name is unknown here, so the base class is asked.
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

void LocationStatusViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Both fields get the same delegate, so the callbacks below tell them apart by comparing
    // against the outlets.
    auto delegate = weakAs<ui::TextViewDelegate>();
    if (auto field = statusField()) {
        field->setPlaceholderText(StatusPlaceholder);
        // An empty given status leaves the placeholder showing.
        if (auto status = givenStatus(); !status.empty())
            field->setText(status);
        field->setDelegate(delegate);
        field->setReturnKeyType(ui::ReturnKeyType::Done);
    }
    if (auto field = locationField()) {
        field->setText(m_location);
        field->setPlaceholderText(LocationPlaceholder);
        field->setDelegate(delegate);
        field->setReturnKeyType(ui::ReturnKeyType::Done);
    }
    // Runs after the status text is set, so the label counts a given status rather than zero.
    showCharactersRemaining();
    if (auto scroll = scrollView()) {
        scroll->setContentInset(ScrollViewContentInset);
        // The tap resolves "resignAllKeyboards" through actionNamed, so a tap anywhere in the form
        // closes the keyboard.
        scroll->addGestureRecognizer(ui::TapGestureRecognizer::createWithTargetAction(
            sharedAs<ui::Responder>(), "resignAllKeyboards"));
    }
}

void LocationStatusViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (auto field = locationField())
        field->resignFirstResponder();
    if (auto field = statusField())
        field->resignFirstResponder();
}

// --- The fields ---

bool LocationStatusViewController::textViewShouldBeginEditing(const std::shared_ptr<ui::TextView>& textView) {
    auto location = locationField();
    // Lets through the status field, an empty location, or a location whose change the user has
    // already confirmed. The flag is not cleared here, so after one "Yes" later edits pass without
    // asking until setUp runs again.
    if (!location || textView != location || location->text().empty() || m_fromLocationAlert)
        return true;
    askBeforeEditingLocation();
    return false;
}

void LocationStatusViewController::askBeforeEditingLocation() {
    auto alert = ui::AlertController::create("Are you sure you want to edit your location?",
                                             "This will change your location for all activated classes.",
                                             ui::AlertControllerStyle::Alert);
    auto weakSelf = weakAs<LocationStatusViewController>();
    // The capture is weak, so the alert does not keep the screen alive; if the screen is gone,
    // "Yes" does nothing.
    alert->addAction(ui::AlertAction::create("Yes", ui::AlertActionStyle::Default, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock())
            self->textViewEditYes();
    }));
    alert->addAction(ui::AlertAction::create("No", ui::AlertActionStyle::Default));
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}

void LocationStatusViewController::textViewEditYes() {
    // The flag must be set before becomeFirstResponder, because that calls
    // textViewShouldBeginEditing again, which would otherwise show the alert once more.
    m_fromLocationAlert = true;
    if (auto field = locationField())
        field->becomeFirstResponder();
}

void LocationStatusViewController::textViewDidBeginEditing(const std::shared_ptr<ui::TextView>& textView) {
    // Saves the scroll state so that resignAllKeyboards can restore it.
    if (auto scroll = scrollView())
        m_editingScroll.beginEditing(*scroll, *textView);
}

bool LocationStatusViewController::textViewShouldChangeTextInRangeReplacementText(
    const std::shared_ptr<ui::TextView>& textView, ui::TextRange range, const std::string& text) {
    // Return never inserts a newline: in the location field it moves to the status field, and in
    // the status field it ends editing.
    if (text == "\n") {
        if (textView == locationField()) {
            if (auto status = statusField())
                status->becomeFirstResponder();
        } else {
            textView->resignFirstResponder();
        }
        return false;
    }
    if (textView != statusField())
        return true;
    std::uint64_t current = foundation::Text::utf16Length(textView->text());
    // The clamp keeps the subtraction from wrapping when the range runs past the text. For
    // example, with 10 units, a range of 3 and typed "ab", the result is 10 - 3 + 2 = 9.
    std::uint64_t replaced = std::min<std::uint64_t>(range.length, current);
    std::uint64_t resulting = current - replaced + foundation::Text::utf16Length(text);
    // A status given longer than the limit may still be shortened or edited in place; it only may not
    // grow.
    return isAcceptableTextLength(resulting) || resulting <= current;
}

void LocationStatusViewController::textViewDidChange(const std::shared_ptr<ui::TextView>& textView) {
    // Runs for changes in either field; only a status change updates the counter.
    fieldsDidChange();
    if (textView == statusField())
        showCharactersRemaining();
}

void LocationStatusViewController::showCharactersRemaining() {
    auto label = charsRemainingLabel();
    auto field = statusField();
    if (!label || !field)
        return;
    std::uint64_t length = foundation::Text::utf16Length(field->text());
    // Never wraps: a longer status given to the screen reads 0.
    std::uint64_t remaining = length < MaximumStatusLength ? MaximumStatusLength - length : 0;
    label->setText(foundation::format("%lu", remaining));
}

void LocationStatusViewController::resignAllKeyboards() {
    // The scroll position is restored before the keyboards go, undoing what
    // textViewDidBeginEditing saved.
    if (auto scroll = scrollView())
        m_editingScroll.restore(*scroll);
    if (auto field = locationField())
        field->resignFirstResponder();
    if (auto field = statusField())
        field->resignFirstResponder();
}

// --- Sending ---

std::string LocationStatusViewController::locationText() const {
    // A missing outlet reads as empty, so checkAndSend then treats it as no location given.
    auto field = locationField();
    return field ? field->text() : std::string();
}

std::string LocationStatusViewController::statusText() const {
    auto field = statusField();
    return field ? field->text() : std::string();
}

void LocationStatusViewController::checkAndSend() {
    // Without a location, only an alert appears and nothing is sent.
    if (locationText().empty()) {
        auto alert =
            ui::AlertController::create("Please enter your location.", "", ui::AlertControllerStyle::Alert);
        alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::Default));
        presentViewControllerAnimatedCompletion(alert, true, nullptr);
        return;
    }
    if (!statusText().empty()) {
        send();
        return;
    }
    // With an empty status, "Yes" sends and "No" returns to the form unchanged.
    auto sheet = ui::AlertController::create("Are you sure you want to activate this class without a status?",
                                             "Status messages make it easier to find other Tavrins.",
                                             ui::AlertControllerStyle::ActionSheet);
    auto weakSelf = weakAs<LocationStatusViewController>();
    sheet->addAction(ui::AlertAction::create("Yes", ui::AlertActionStyle::Default, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock())
            self->send();
    }));
    sheet->addAction(ui::AlertAction::create("No", ui::AlertActionStyle::Default));
    presentViewControllerAnimatedCompletion(sheet, true, nullptr);
}
