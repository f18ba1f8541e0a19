/*
 * Builds the stand-alone screen that activates a class. The factory stores the delegate, then sets
 * the screen up with the class title and current location. Its outlet and action tables add the
 * button backdrop and the post action before deferring to LocationStatusViewController's. After
 * loading, the backdrop is tinted by whether a location was entered. Posting runs checkAndSend,
 * and activateClass hands the title, location and status to the delegate.
 */
#include "home/SetLocationStatusViewController.h"

#include "graphics/Color.h"
#include "ui/ActionTable.h"
#include "ui/OutletTable.h"
#include "widgets/MultiLineFieldTextView.h"

std::shared_ptr<SetLocationStatusViewController>
SetLocationStatusViewController::createWithDelegateClassTitleCurrLocation(
    const std::shared_ptr<SetLocationStatusViewControllerDelegate>& delegate, const std::string& classTitle,
    const std::string& currLocation) {
    std::shared_ptr<SetLocationStatusViewController> controller(new SetLocationStatusViewController());
    controller->m_delegate = delegate;
    controller->setUp(classTitle, currLocation);
    return controller;
}

bool SetLocationStatusViewController::bindOutlet(const std::string& name,
                                                 const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<SetLocationStatusViewController> table{
        {"buttonView", &SetLocationStatusViewController::m_buttonView},
    };
    // This class's table is tried first; names it does not bind are passed to the base class.
    return table.bind(*this, name, object) || LocationStatusViewController::bindOutlet(name, object);
}

ui::ActionHandler SetLocationStatusViewController::actionNamed(const std::string& name) {
    static const ui::ActionTable<SetLocationStatusViewController> table{
        {"didSelectPost:", &SetLocationStatusViewController::didSelectPost},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return LocationStatusViewController::actionNamed(name);
}

void SetLocationStatusViewController::viewDidLoad() {
    LocationStatusViewController::viewDidLoad();
    // Runs after the base class's load, so the tint reflects the location field as it stands then.
    setButtonColor();
}

void SetLocationStatusViewController::setButtonColor() {
    auto backdrop = buttonView();
    if (!backdrop)
        return;
    auto field = locationField();
    // A missing field counts as no location, so the accent colour needs a field with non-empty
    // text.
    bool hasLocation = field && !field->text().empty();
    backdrop->setBackgroundColor(hasLocation ? graphics::Color::accent() : graphics::Color::lightGrey());
}

void SetLocationStatusViewController::didSelectPost(const ui::Sender&) {
    checkAndSend();
}

void SetLocationStatusViewController::activateClass() {
    auto delegate = this->delegate();
    // With no delegate the activation is dropped and nothing is reported.
    if (!delegate)
        return;
    delegate->setLocationStatusViewControllerDidActivateClassWithLocationAndStatus(
        sharedAs<SetLocationStatusViewController>(), title(), locationText(), statusText());
}
