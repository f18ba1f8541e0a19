#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TableViewCell;

// The cells a table keeps for reuse, by reuse identifier, and how to make a new one for an
// identifier: from a registered interface file or a registered class.
class TableViewReusePool {
public:
    using Factory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

    void registerNib(const std::string& nibName, const std::string& identifier);
    void registerClass(const std::string& className, const std::string& identifier);
    void registerFactory(Factory factory, const std::string& identifier);
    bool isRegistered(const std::string& identifier) const { return m_factories.count(identifier) > 0; }

    // A waiting cell (prepared for reuse), else a new one from the registration, else null.
    std::shared_ptr<TableViewCell> dequeue(const std::string& identifier);
    // Keeps the cell for its identifier; a cell without one is let go.
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    std::size_t waitingCount(const std::string& identifier) const;
    void clear() { m_waiting.clear(); }

private:
    std::map<std::string, Factory> m_factories;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_waiting;
};

} // namespace ui
