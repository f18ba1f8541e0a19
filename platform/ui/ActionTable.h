#pragma once

#include "ui/Responder.h"

#include <initializer_list>
#include <map>
#include <string>

namespace ui {

// One class's actions by name, written out as a table:
//
//     ui::ActionHandler LoginViewController::actionNamed(const std::string& name) {
//         static const ui::ActionTable<LoginViewController> table{
//             {"registerAction:", &LoginViewController::registerAction},
//             {"didCancel", &LoginViewController::didCancel},
//         };
//         if (auto handler = table.bind(*this, name))
//             return handler;
//         return ViewController::actionNamed(name);
//     }
//
// An action method takes the sender (`const ui::Sender&`) or nothing.
template <typename T>
class ActionTable {
public:
    using Call = std::function<void(T&, const Sender&)>;

    struct Entry {
        std::string name;
        Call call;

        Entry(std::string actionName, void (T::*method)())
            : name(std::move(actionName)), call([method](T& target, const Sender&) { (target.*method)(); }) {}
        Entry(std::string actionName, void (T::*method)(const Sender&))
            : name(std::move(actionName)),
              call([method](T& target, const Sender& sender) { (target.*method)(sender); }) {}
        Entry(std::string actionName, void (T::*method)(Sender))
            : name(std::move(actionName)),
              call([method](T& target, const Sender& sender) { (target.*method)(sender); }) {}
        Entry(std::string actionName, Call function)
            : name(std::move(actionName)), call(std::move(function)) {}
    };

    ActionTable(std::initializer_list<Entry> entries) {
        for (const auto& entry : entries)
            m_entries.emplace(entry.name, entry.call);
    }

    ActionHandler bind(T& target, const std::string& name) const {
        auto found = m_entries.find(name);
        if (found == m_entries.end())
            return {};
        const Call& call = found->second;
        T* self = &target;
        return [self, &call](const Sender& sender) {
            call(*self, sender);
        };
    }

    bool contains(const std::string& name) const { return m_entries.count(name) > 0; }

private:
    std::map<std::string, Call> m_entries;
};

} // namespace ui
