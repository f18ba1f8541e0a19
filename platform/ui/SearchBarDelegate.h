#pragma once

#include "ui/TextInputTraits.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ui {

class SearchBar;

// Every operation is optional; the defaults allow everything.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(const std::shared_ptr<SearchBar>&) { return true; }
    virtual void searchBarTextDidBeginEditing(const std::shared_ptr<SearchBar>&) {}
    virtual bool searchBarShouldEndEditing(const std::shared_ptr<SearchBar>&) { return true; }
    virtual void searchBarTextDidEndEditing(const std::shared_ptr<SearchBar>&) {}
    // The user changed the text (typing, deleting); text set in code is not reported.
    virtual void searchBarTextDidChange(const std::shared_ptr<SearchBar>&, const std::string&) {}
    virtual bool searchBarShouldChangeTextInRangeReplacementText(const std::shared_ptr<SearchBar>&, TextRange,
                                                                 const std::string&) {
        return true;
    }
    // The return key.
    virtual void searchBarSearchButtonClicked(const std::shared_ptr<SearchBar>&) {}
    virtual void searchBarCancelButtonClicked(const std::shared_ptr<SearchBar>&) {}
    // The user tapped another scope button.
    virtual void searchBarSelectedScopeButtonIndexDidChange(const std::shared_ptr<SearchBar>&, std::size_t) {}
};

} // namespace ui
