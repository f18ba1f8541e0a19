#pragma once

#include <memory>

namespace ui {

class SearchController;

// Shows the results for a search controller's current text. Called when the search becomes active, at
// every change of the text by the user, and when the search ends (with the text cleared and the
// controller no longer active).
class SearchResultsUpdating {
public:
    virtual ~SearchResultsUpdating() = default;
    virtual void
    updateSearchResultsForSearchController(const std::shared_ptr<SearchController>& searchController) = 0;
};

} // namespace ui
