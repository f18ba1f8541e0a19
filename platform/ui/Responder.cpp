/*
 * Supplies the base responder's defaults, which are no action and no outlet, so subclass lookups
 * end here; runs named actions; and gets a type's unqualified name by demangling it.
 */
#include "ui/Responder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace ui {

ActionHandler Responder::actionNamed(const std::string&) {
    return {};
}

bool Responder::performAction(const std::string& name, const Sender& sender) {
    auto handler = actionNamed(name);
    if (!handler)
        return false;
    // The handler does not keep its target alive, so this object is held here until the handler
    // returns.
    auto keepAlive = shared_from_this();
    handler(sender);
    return true;
}

bool Responder::bindOutlet(const std::string&, const std::shared_ptr<foundation::Object>&) {
    return false;
}

std::string Responder::className() const {
    return readableTypeName(typeid(*this));
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // When demangling fails, the compiler's raw type name is used instead.
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    auto colon = name.rfind("::");
    if (colon != std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

} // namespace ui
