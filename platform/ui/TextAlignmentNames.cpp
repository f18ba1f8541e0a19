/*
 * Maps the names that interface files use to text alignment and line-break values, and returns an
 * empty optional for any name not in the table.
 */
#include "ui/TextAlignmentNames.h"

#include <map>

namespace ui {

std::optional<graphics::TextAlignment> TextAlignmentNames::alignmentNamed(const std::string& name) {
    // Built once on the first call and shared afterwards. Lookup is exact and case-sensitive, so
    // "Left" yields nullopt.
    static const std::map<std::string, graphics::TextAlignment> table{
        {"left", graphics::TextAlignment::Left},       {"center", graphics::TextAlignment::Center},
        {"right", graphics::TextAlignment::Right},     {"justified", graphics::TextAlignment::Justified},
        {"natural", graphics::TextAlignment::Natural},
    };
    auto found = table.find(name);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

std::optional<graphics::LineBreakMode> TextAlignmentNames::lineBreakModeNamed(const std::string& name) {
    // Keys are camel case as written: "truncateTail" matches but "truncatetail" gives nullopt.
    static const std::map<std::string, graphics::LineBreakMode> table{
        {"wordWrap", graphics::LineBreakMode::WordWrap},
        {"charWrap", graphics::LineBreakMode::CharWrap},
        {"clip", graphics::LineBreakMode::Clip},
        {"truncateHead", graphics::LineBreakMode::TruncateHead},
        {"truncateTail", graphics::LineBreakMode::TruncateTail},
        {"truncateMiddle", graphics::LineBreakMode::TruncateMiddle},
    };
    auto found = table.find(name);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

} // namespace ui
