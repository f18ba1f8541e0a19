#pragma once

#include "ui/Responder.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace ui {

// One class's outlets by name, written out as a table of members:
//
//     bool LoginViewController::bindOutlet(const std::string& name, const
//     std::shared_ptr<foundation::Object>& object) {
//         static const ui::OutletTable<LoginViewController> table{
//             {"usernameTextField", &LoginViewController::m_usernameTextField},   //
//             std::weak_ptr<ui::TextField>
//             {"usernameTopPositionConstraint", &LoginViewController::m_usernameTop},
//         };
//         return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
//     }
//
// Outlets are normally weak (std::weak_ptr<V>); a strong member (std::shared_ptr<V>) is allowed for an
// object the class owns. An object of the wrong type is refused with std::invalid_argument.
template <typename T>
class OutletTable {
public:
    using Bind = std::function<void(T&, const std::shared_ptr<foundation::Object>&, const std::string&)>;

    struct Entry {
        std::string name;
        Bind bind;

        template <typename V>
        Entry(std::string outletName, std::weak_ptr<V> T::*member)
            : name(std::move(outletName)),
              bind([member](T& owner, const std::shared_ptr<foundation::Object>& object,
                            const std::string& n) { owner.*member = cast<V>(object, n); }) {}
        template <typename V>
        Entry(std::string outletName, std::shared_ptr<V> T::*member)
            : name(std::move(outletName)),
              bind([member](T& owner, const std::shared_ptr<foundation::Object>& object,
                            const std::string& n) { owner.*member = cast<V>(object, n); }) {}
    };

    OutletTable(std::initializer_list<Entry> entries) {
        for (const auto& entry : entries)
            m_entries.emplace(entry.name, entry.bind);
    }

    bool bind(T& owner, const std::string& name, const std::shared_ptr<foundation::Object>& object) const {
        auto found = m_entries.find(name);
        if (found == m_entries.end())
            return false;
        found->second(owner, object, name);
        return true;
    }

    bool contains(const std::string& name) const { return m_entries.count(name) > 0; }

private:
    template <typename V>
    static std::shared_ptr<V> cast(const std::shared_ptr<foundation::Object>& object,
                                   const std::string& name) {
        if (!object)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<V>(object);
        if (!typed) {
            const foundation::Object& value = *object;
            throw std::invalid_argument("outlet '" + name + "' takes a " + readableTypeName(typeid(V)) +
                                        ", not a " + readableTypeName(typeid(value)));
        }
        return typed;
    }

    std::map<std::string, Bind> m_entries;
};

} // namespace ui
