#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

// The object that sent an action: a control, a bar button item, a gesture recogniser.
using Sender = std::shared_ptr<foundation::Object>;
// An action bound to its target. Call it at once, while the target is held: it does not keep the
// target alive.
using ActionHandler = std::function<void(const Sender& sender)>;

// The root of everything that takes part in input: views, view controllers, the application
// delegate. It also carries the explicit table of actions and outlets a class offers to interface
// files and to target-action pairs (see ActionTable and OutletTable).
class Responder : public foundation::Object {
public:
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }

    // The action of this class called `name` (as an interface file writes it, e.g. "didCancel" or
    // "registerAction:"), bound to this object; empty when the class has none. A subclass answers from
    // its own table first, then asks its base class.
    virtual ActionHandler actionNamed(const std::string& name);
    bool respondsToAction(const std::string& name) { return static_cast<bool>(actionNamed(name)); }
    // Runs the named action; false when this class has no such action.
    bool performAction(const std::string& name, const Sender& sender);

    // Stores `object` in the outlet called `name`. False when this class has no such outlet; throws
    // std::invalid_argument when the object is not of the outlet's type.
    virtual bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object);

    // The class's name without namespace ("LoginViewController", "Button"), for interface files
    // named after their class and for messages.
    virtual std::string className() const;
};

// The unqualified, readable name of a C++ type ("ui::Button" becomes "Button").
std::string readableTypeName(const std::type_info& type);

} // namespace ui
