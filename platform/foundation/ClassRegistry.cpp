/*
 * Maps class names to factories in a sorted map, so registering a name again replaces its factory
 * and names come out in alphabetical order. create calls the stored factory with the given values
 * and returns what it produces.
 */
#include "foundation/ClassRegistry.h"

namespace foundation {

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const std::string& name, Factory factory) {
    m_factories[name] = std::move(factory);
}

void ClassRegistry::unregisterClass(const std::string& name) {
    m_factories.erase(name);
}

bool ClassRegistry::contains(const std::string& name) const {
    return m_factories.count(name) != 0;
}

std::shared_ptr<Object> ClassRegistry::create(const std::string& name, const nlohmann::json& values) const {
    auto found = m_factories.find(name);
    // An unregistered name gives null, and no factory is called.
    if (found == m_factories.end())
        return nullptr;
    return found->second(values);
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> result;
    for (const auto& entry : m_factories)
        result.push_back(entry.first);
    return result;
}

} // namespace foundation
