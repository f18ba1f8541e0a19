#pragma once

#include "foundation/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace foundation {

// Classes looked up by name at run time: custom views named in interface files, the application
// delegate, the recorder. A factory receives the values its description gives (an interface file's
// properties, or an empty object). Registration is explicit: each library and the application
// register their classes from one table, never through static initialisers.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>(const nlohmann::json& values)>;

    static ClassRegistry& shared();

    void registerClass(const std::string& name, Factory factory);
    void unregisterClass(const std::string& name);
    bool contains(const std::string& name) const;
    // Nothing when no class of that name is registered.
    std::shared_ptr<Object> create(const std::string& name,
                                   const nlohmann::json& values = nlohmann::json::object()) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> m_factories;
};

} // namespace foundation
