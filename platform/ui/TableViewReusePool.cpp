/*
 * Maps each reuse identifier to a factory and to a stack of waiting cells. dequeue takes from the
 * stack first and calls the factory only when the stack is empty. enqueue pushes a cell back under
 * its own reuse identifier. Registering an identifier again replaces its factory and drops the
 * cells waiting under it.
 */
#include "ui/TableViewReusePool.h"

#include "foundation/ClassRegistry.h"
#include "ui/InterfaceLoader.h"
#include "ui/TableViewCell.h"

#include <stdexcept>

namespace ui {

void TableViewReusePool::registerNib(const std::string& nibName, const std::string& identifier) {
    registerFactory(
        [nibName](const std::string&) -> std::shared_ptr<TableViewCell> {
            // The cell is the file's first top-level object; the file has no owner to bind to.
            auto objects = InterfaceLoader::loadNamed(nibName, nullptr);
            // The identifier argument is unused here; dequeue sets it on the new cell afterwards.
            if (objects.empty())
                throw std::logic_error("interface file " + nibName + " holds no cell");
            auto cell = std::dynamic_pointer_cast<TableViewCell>(objects.front());
            if (!cell)
                throw std::logic_error("the first object of interface file " + nibName +
                                       " is not a table cell");
            return cell;
        },
        identifier);
}

void TableViewReusePool::registerClass(const std::string& className, const std::string& identifier) {
    registerFactory(
        [className](const std::string& reuseIdentifier) -> std::shared_ptr<TableViewCell> {
            nlohmann::json values{{"class", className},
                                  {"properties", nlohmann::json{{"reuseIdentifier", reuseIdentifier}}}};
            auto object = foundation::ClassRegistry::shared().create(className, values);
            auto cell = std::dynamic_pointer_cast<TableViewCell>(object);
            if (!cell)
                throw std::logic_error("class '" + className + "' does not make table cells");
            return cell;
        },
        identifier);
}

void TableViewReusePool::registerFactory(Factory factory, const std::string& identifier) {
    m_factories[identifier] = std::move(factory);
    // Cells made the old way are not what the identifier stands for any more.
    m_waiting.erase(identifier);
}

std::shared_ptr<TableViewCell> TableViewReusePool::dequeue(const std::string& identifier) {
    auto waiting = m_waiting.find(identifier);
    if (waiting != m_waiting.end() && !waiting->second.empty()) {
        // Last in, first out: the cell enqueued most recently is reused first.
        auto cell = waiting->second.back();
        waiting->second.pop_back();
        // Only reused cells are prepared; new cells come straight from the factory.
        cell->prepareForReuse();
        return cell;
    }
    auto factory = m_factories.find(identifier);
    // An identifier with neither waiting cells nor a registration gives null.
    if (factory == m_factories.end())
        return nullptr;
    auto cell = factory->second(identifier);
    // A factory may return null, which is passed through unchanged.
    if (cell)
        cell->setReuseIdentifier(identifier);
    return cell;
}

void TableViewReusePool::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    // Null cells and cells with an empty reuse identifier are dropped, since there is no key to
    // keep them under.
    if (!cell || cell->reuseIdentifier().empty())
        return;
    m_waiting[cell->reuseIdentifier()].push_back(cell);
}

std::size_t TableViewReusePool::waitingCount(const std::string& identifier) const {
    auto waiting = m_waiting.find(identifier);
    return waiting == m_waiting.end() ? 0 : waiting->second.size();
}

} // namespace ui
