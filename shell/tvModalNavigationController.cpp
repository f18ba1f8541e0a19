/*
 * Builds a navigation shell around one root screen and gives it the shared bar look. It puts a
 * close button on the root's bar that names its action as the string "didCancel". actionNamed maps
 * that string back to didCancel, which only reports to a weakly held delegate.
 */
#include "shell/tvModalNavigationController.h"

#include "graphics/Image.h"
#include "shell/ShellBarLook.h"
#include "ui/ActionTable.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

std::shared_ptr<tvModalNavigationController>
tvModalNavigationController::createWithRootViewControllerWithDelegate(
    const std::shared_ptr<ui::ViewController>& root,
    const std::shared_ptr<tvModalNavigationControllerDelegate>& delegate) {
    std::shared_ptr<tvModalNavigationController> shell(new tvModalNavigationController());
    shell->setViewControllers({root});
    ShellBarLook::apply(*shell);

    // The action is named by string, not bound directly, so it must match an entry in the table in
    // actionNamed.
    auto close = ui::BarButtonItem::create(graphics::Image::named("Close-Gray"), ui::BarButtonItemStyle::Done,
                                           shell, "didCancel");
    // The image has no text; the label lets people and scripts name the button.
    close->setAccessibilityLabel("Close");
    root->navigationItem()->setRightBarButtonItem(close);
    root->navigationItem()->setHidesBackButton(true);
    shell->setModalDelegate(delegate);
    return shell;
}

void tvModalNavigationController::didCancel() {
    // The delegate is held weakly; once it is gone a tap does nothing.
    if (auto delegate = modalDelegate())
        delegate->didDismissTvModalNavigationController(sharedAs<tvModalNavigationController>());
}

ui::ActionHandler tvModalNavigationController::actionNamed(const std::string& name) {
    static const ui::ActionTable<tvModalNavigationController> table{
        {"didCancel", &tvModalNavigationController::didCancel},
    };
    // Names not in this table fall through to the base navigation controller's actions.
    if (auto handler = table.bind(*this, name))
        return handler;
    return NavigationController::actionNamed(name);
}
