/*
 * Builds the stand-alone update screen and handles its two buttons. Update hands off to the base
 * class's checkAndSend, and this class's send override is what calls updateClass. Deactivate first
 * asks on an action sheet, and only a Yes reaches deactivateClass. Both paths report to the
 * delegate with the class title; an update also passes the location and status as they stand in
 * the fields. When the delegate has gone, nothing is reported.
 */
#include "home/UpdateLocationStatusViewController.h"

#include "foundation/Format.h"
#include "ui/ActionTable.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"

std::shared_ptr<UpdateLocationStatusViewController>
UpdateLocationStatusViewController::createWithDelegateClassTitleCurrLocationCurrStatus(
    const std::shared_ptr<UpdateLocationStatusViewControllerDelegate>& delegate,
    const std::string& classTitle, const std::string& currLocation, const std::string& currStatus) {
    std::shared_ptr<UpdateLocationStatusViewController> controller(new UpdateLocationStatusViewController());
    // The delegate is held only weakly, so the caller must keep it alive or every later report is
    // dropped.
    controller->m_delegate = delegate;
    controller->setUp(classTitle, currLocation);
    controller->m_status = currStatus;
    return controller;
}

ui::ActionHandler UpdateLocationStatusViewController::actionNamed(const std::string& name) {
    // Names found in this table take precedence; any other name falls through to the base class's
    // actions.
    static const ui::ActionTable<UpdateLocationStatusViewController> table{
        {"didSelectUpdate:", &UpdateLocationStatusViewController::didSelectUpdate},
        {"didSelectDeactivate:", &UpdateLocationStatusViewController::didSelectDeactivate},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return LocationStatusViewController::actionNamed(name);
}

void UpdateLocationStatusViewController::didSelectUpdate(const ui::Sender&) {
    checkAndSend();
}

void UpdateLocationStatusViewController::didSelectDeactivate(const ui::Sender&) {
    // The class title is only ever an argument of the texts, never their template.
    auto sheet =
        ui::AlertController::create(foundation::format("Deactivate for %@?", title()),
                                    foundation::format("Are you sure you are done working on %@?", title()),
                                    ui::AlertControllerStyle::ActionSheet);
    // The Yes handler holds the screen weakly so the sheet does not keep it alive; if the screen
    // is gone by the time of the tap, nothing is reported.
    auto weakSelf = weakAs<UpdateLocationStatusViewController>();
    sheet->addAction(ui::AlertAction::create("Yes", ui::AlertActionStyle::Default, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock())
            self->deactivateClass();
    }));
    // No has no handler: the sheet closes and the delegate hears nothing.
    sheet->addAction(ui::AlertAction::create("No", ui::AlertActionStyle::Default));
    presentViewControllerAnimatedCompletion(sheet, true, nullptr);
}

void UpdateLocationStatusViewController::updateClass() {
    // Locked once so the delegate stays alive for the call; a null result means nobody listens and
    // the update is dropped.
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // title(), locationText() and statusText() are read at call time, so the delegate gets what
    // the fields hold now, not what was given at creation.
    delegate->updateLocationStatusViewControllerDidUpdateClassWithLocationAndStatus(
        sharedAs<UpdateLocationStatusViewController>(), title(), locationText(), statusText());
}

void UpdateLocationStatusViewController::deactivateClass() {
    if (auto delegate = this->delegate())
        delegate->updateLocationStatusViewControllerDidDeactivateClass(
            sharedAs<UpdateLocationStatusViewController>(), title());
}
