#pragma once

#include "ui/InterfaceLoader.h"
#include "ui/TableView.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace ui {

// A row of class Cell for the table: one waiting for reuse under the identifier, else the first object
// of the interface file of that name, loaded for the owner. A file without such a row is a fault of
// the application's own files, so it throws rather than showing an empty table.
template <typename Cell>
std::shared_ptr<Cell> dequeueOrLoadCell(TableView& tableView, const std::string& identifier,
                                        const std::shared_ptr<Responder>& owner) {
    auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        auto objects = InterfaceLoader::loadNamed(identifier, owner);
        cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(objects.front());
    }
    if (!cell)
        throw std::logic_error("the interface file " + identifier + " holds no row of its class");
    return cell;
}

} // namespace ui
