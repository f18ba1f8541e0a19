/*
 * Empty default hooks that SearchController calls just before and after it presents or dismisses a
 * search, each given the controller itself.
 */
#pragma once

#include <memory>

namespace ui {

class SearchController;

// Every operation is optional.
class SearchControllerDelegate {
public:
    virtual ~SearchControllerDelegate() = default;
    virtual void willPresentSearchController(const std::shared_ptr<SearchController>&) {}
    virtual void didPresentSearchController(const std::shared_ptr<SearchController>&) {}
    virtual void willDismissSearchController(const std::shared_ptr<SearchController>&) {}
    virtual void didDismissSearchController(const std::shared_ptr<SearchController>&) {}
};

} // namespace ui
