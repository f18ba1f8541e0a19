/*
 * Runs one search session over the screen that holds the bar. The bar reports begin-editing, text
 * changes and Cancel through the private entry points, and these lead to present() and dismiss().
 * present() finds the presentation context, may hide the navigation bar, places the results view
 * and a dimming view below the bar, then calls the updater. dismiss() undoes those steps and calls
 * the updater again. m_active guards both, so repeated calls do nothing, and the delegate's
 * will/did calls bracket each change.
 */
#include "ui/SearchController.h"

#include "ui/ActionTable.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double DimmingAlpha = 0.4;

} // namespace

std::shared_ptr<SearchController>
SearchController::create(const std::shared_ptr<ViewController>& searchResultsController) {
    // The constructor is private, so make_shared cannot be used. The bar starts with zero width
    // and the standard height, and it is linked to the controller only after the controller is
    // owned by a shared_ptr.
    auto controller = std::shared_ptr<SearchController>(new SearchController());
    controller->m_resultsController = searchResultsController;
    controller->m_searchBar = SearchBar::create({0, 0, 0, SearchBar::Height});
    controller->m_searchBar->setSearchController(controller);
    return controller;
}

// shared_from_this yields the Responder base, so the cast is what lets delegates and the updater
// receive a SearchController. It is valid only once a shared_ptr owns the object, which create
// ensures.
std::shared_ptr<SearchController> SearchController::self() {
    return std::static_pointer_cast<SearchController>(shared_from_this());
}

void SearchController::setActive(bool active) {
    if (active) {
        present();
        return;
    }
    // Resigning before dismiss means the bar's end-editing report comes before
    // willDismissSearchController.
    m_searchBar->resignFirstResponder();
    dismiss();
}

void SearchController::searchBarDidBeginEditing() {
    present();
}

void SearchController::searchBarTextDidChange() {
    // Text changes outside a session are ignored, so the updater hears about text only while
    // searching.
    if (!m_active)
        return;
    updateDimming();
    updateResults();
}

void SearchController::searchBarCancelled() {
    // The text is cleared first so that the updater's final call from dismiss sees an empty text.
    m_searchBar->setText("");
    m_searchBar->resignFirstResponder();
    dismiss();
}

void SearchController::present() {
    // Editing that begins after setActive(true) returns here, so overlays and delegate calls are
    // not repeated.
    if (m_active)
        return;
    auto controller = self();
    if (auto delegate = this->delegate())
        delegate->willPresentSearchController(controller);
    // This is set before the overlays and the updater call, so the updater already sees isActive()
    // true.
    m_active = true;
    // Cancel is shown only if it was hidden, and m_shownCancelButton records that. dismiss then
    // hides only what it added, so a bar that always shows Cancel keeps it.
    if (!m_searchBar->showsCancelButton()) {
        m_searchBar->setShowsCancelButtonAnimated(true, true);
        m_shownCancelButton = true;
    }
    // With no context, m_context stays empty and showOverlays adds nothing.
    if (auto context = presentationContext()) {
        m_context = context;
        if (m_hidesNavigationBar)
            hideNavigationBarOver(context);
    }
    showOverlays();
    updateResults();
    if (auto delegate = this->delegate())
        delegate->didPresentSearchController(controller);
}

void SearchController::dismiss() {
    if (!m_active)
        return;
    auto controller = self();
    if (auto delegate = this->delegate())
        delegate->willDismissSearchController(controller);
    // This is cleared before the final updater call, so the updater sees an inactive controller.
    m_active = false;
    if (m_shownCancelButton) {
        m_searchBar->setShowsCancelButtonAnimated(false, true);
        m_shownCancelButton = false;
    }
    // Passing null lifts the hide-while-on-top rule from the navigation controller that took it.
    // If that controller is gone, the lock fails and nothing is left to undo.
    if (auto navigation = m_hiddenNavigationBarOf.lock())
        navigation->setNavigationBarHiddenWhileOnTop(nullptr);
    m_hiddenNavigationBarOf.reset();
    removeOverlays();
    m_context.reset();
    updateResults();
    if (auto delegate = this->delegate())
        delegate->didDismissSearchController(controller);
}

void SearchController::updateResults() {
    if (auto updater = searchResultsUpdater())
        updater->updateSearchResultsForSearchController(self());
}

std::shared_ptr<ViewController> SearchController::presentationContext() const {
    std::shared_ptr<ViewController> nearest;
    // The walk remembers the first controller it meets but returns at once on one that defines the
    // context. Failing that, the window's root wins over the nearest; nearest is used only when
    // the bar has no window or the window has no root.
    for (auto view = m_searchBar->superview(); view; view = view->superview()) {
        auto controller = view->viewController();
        if (!controller)
            continue;
        if (controller->definesPresentationContext())
            return controller;
        if (!nearest)
            nearest = controller;
    }
    if (auto window = m_searchBar->window()) {
        if (auto root = window->rootViewController())
            return root;
    }
    return nearest;
}

void SearchController::hideNavigationBarOver(const std::shared_ptr<ViewController>& context) {
    auto navigation = context->navigationController();
    if (!navigation || navigation->isNavigationBarHidden())
        return;
    // Only while the searched screen is on top: a screen opened from the results has its bar.
    auto screen = context;
    // This climbs to the child directly under the navigation controller. For example, a list
    // inside a container that was pushed on the stack gives the container. If the chain never
    // reaches the navigation controller, nothing is hidden.
    while (screen && screen->parentViewController() != navigation)
        screen = screen->parentViewController();
    if (!screen)
        return;
    navigation->setNavigationBarHiddenWhileOnTop(screen);
    m_hiddenNavigationBarOf = navigation;
}

// This is the context view's bounds minus the part above the bar's bottom edge. With bounds 800
// high and the bar's bottom at y=100, the result is {minX, 100, width, 700}. A bar scrolled above
// the top clamps to minY, so the whole view is covered.
graphics::Rect SearchController::areaBelowBar(const std::shared_ptr<View>& contextView) const {
    auto area = contextView->bounds();
    // A bar that is off-window or outside the context view gives the full bounds.
    if (!m_searchBar->window() || !m_searchBar->isDescendantOfView(contextView.get()))
        return area;
    auto barFrame = m_searchBar->convertRectToView(m_searchBar->bounds(), contextView.get());
    double top = std::clamp(barFrame.maxY(), area.minY(), area.maxY());
    return {area.minX(), top, area.width(), area.maxY() - top};
}

void SearchController::showOverlays() {
    auto context = m_context.lock();
    // Nothing is added until the context's view is loaded.
    if (!context || !context->isViewLoaded())
        return;
    auto contextView = context->view();
    if (m_resultsController) {
        auto resultsView = m_resultsController->view();
        resultsView->setFrame(areaBelowBar(contextView));
        // The results view is added first, so the dimming view added after it lies on top.
        contextView->addSubview(resultsView);
    }
    if (m_dimsBackground) {
        m_dimmingView = View::create(areaBelowBar(contextView));
        m_dimmingView->setBackgroundColor(graphics::Color::black());
        m_dimmingView->setAlpha(DimmingAlpha);
        // The action string must match the entry in actionNamed's table, through which it is
        // resolved.
        auto tap = TapGestureRecognizer::createWithTargetAction(self(), "dimmingViewTapped:");
        m_dimmingView->addGestureRecognizer(tap);
        contextView->addSubview(m_dimmingView);
        // This is applied at once, so a search that starts with text in the bar is not dimmed.
        updateDimming();
    }
}

void SearchController::removeOverlays() {
    if (m_dimmingView) {
        m_dimmingView->removeFromSuperview();
        m_dimmingView.reset();
    }
    // The isViewLoaded check avoids loading the results view just to remove it.
    if (m_resultsController && m_resultsController->isViewLoaded())
        m_resultsController->view()->removeFromSuperview();
}

void SearchController::updateDimming() {
    // The dimming covers the screen only until there is something to search for.
    if (m_dimmingView)
        m_dimmingView->setHidden(!m_searchBar->text().empty());
}

void SearchController::dimmingViewTapped() {
    // A tap beside the bar ends the search as Cancel does.
    searchBarCancelled();
}

ActionHandler SearchController::actionNamed(const std::string& name) {
    // The table maps the dimming tap's action string to its member; any other name falls back to
    // the Responder lookup.
    static const ActionTable<SearchController> table{
        {"dimmingViewTapped:", &SearchController::dimmingViewTapped},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return Responder::actionNamed(name);
}

} // namespace ui
