#pragma once

#include "graphics/Geometry.h"
#include "ui/Responder.h"
#include "ui/SearchControllerDelegate.h"
#include "ui/SearchResultsUpdating.h"

#include <memory>

namespace ui {

class NavigationController;
class SearchBar;
class View;
class ViewController;

// Runs a search over the screen that shows its search bar (usually as a table header). The search
// becomes active when the bar begins editing; the Cancel button ends it. While active the bar shows
// its Cancel button, the navigation bar of the screen's navigation controller is hidden while that
// screen is on top (unless told otherwise), and the area below the bar is dimmed while the text is
// empty (unless told otherwise). A screen pushed from the results has its navigation bar; going back
// finds the search still active.
// Without a results controller the results show in the screen itself: the results updater reloads it.
//
// Cancel, in order: the bar's delegate hears searchBarCancelButtonClicked; the text becomes empty
// (reported to nobody); the bar resigns (searchBarTextDidEndEditing); willDismissSearchController;
// the controller is no longer active; the updater is called; didDismissSearchController.
class SearchController : public Responder {
public:
    // The results controller may be null: the results then show in the presenting screen.
    static std::shared_ptr<SearchController>
    create(const std::shared_ptr<ViewController>& searchResultsController);

    std::shared_ptr<SearchBar> searchBar() const { return m_searchBar; }
    std::shared_ptr<ViewController> searchResultsController() const { return m_resultsController; }

    std::shared_ptr<SearchResultsUpdating> searchResultsUpdater() const { return m_updater.lock(); }
    void setSearchResultsUpdater(const std::weak_ptr<SearchResultsUpdating>& updater) { m_updater = updater; }
    std::shared_ptr<SearchControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<SearchControllerDelegate>& delegate) { m_delegate = delegate; }

    bool isActive() const { return m_active; }
    // Activating presents the search (the bar keeps its focus as it is); deactivating ends editing too.
    void setActive(bool active);
    bool dimsBackgroundDuringPresentation() const { return m_dimsBackground; }
    void setDimsBackgroundDuringPresentation(bool dims) { m_dimsBackground = dims; }
    bool hidesNavigationBarDuringPresentation() const { return m_hidesNavigationBar; }
    void setHidesNavigationBarDuringPresentation(bool hides) { m_hidesNavigationBar = hides; }

    // The dimming view while it shows, for the renderer and tests.
    std::shared_ptr<View> dimmingView() const { return m_dimmingView; }

    ActionHandler actionNamed(const std::string& name) override;

private:
    friend class SearchBar;
    SearchController() = default;

    std::shared_ptr<SearchController> self();
    // From the bar.
    void searchBarDidBeginEditing();
    void searchBarTextDidChange();
    void searchBarCancelled();

    void present();
    void dismiss();
    void updateResults();
    // The screen the search is shown over: the nearest one above the bar that defines the
    // presentation context, else the window's root.
    std::shared_ptr<ViewController> presentationContext() const;
    void hideNavigationBarOver(const std::shared_ptr<ViewController>& context);
    void showOverlays();
    void removeOverlays();
    void updateDimming();
    graphics::Rect areaBelowBar(const std::shared_ptr<View>& contextView) const;
    void dimmingViewTapped();

    std::shared_ptr<SearchBar> m_searchBar;
    std::shared_ptr<ViewController> m_resultsController;
    std::weak_ptr<SearchResultsUpdating> m_updater;
    std::weak_ptr<SearchControllerDelegate> m_delegate;
    bool m_active = false;
    bool m_dimsBackground = true;
    bool m_hidesNavigationBar = true;
    bool m_shownCancelButton = false;
    std::weak_ptr<NavigationController> m_hiddenNavigationBarOf;
    std::weak_ptr<ViewController> m_context;
    std::shared_ptr<View> m_dimmingView;
};

} // namespace ui
