/*
 * Loads interface files: JSON documents whose "objects" list describes objects by class, built
 * through the class registry and then wired together. loadNamed finds a file by bare name in the
 * added search folders, then in the bundle's "interface" folder, and loadFile parses it and hands
 * it to a Session. The Session builds objects depth-first and records their ids, holding back
 * constraints, owner outlets, actions and gestures until every object exists. It then binds
 * outlets between objects and calls awakeFromNib on each view in build order. Problems found are
 * thrown as an InterfaceError whose message starts with the file's name.
 */
#include "ui/InterfaceLoader.h"

#include "foundation/Bundle.h"
#include "foundation/ClassRegistry.h"
#include "ui/BuiltInClasses.h"
#include "ui/Coder.h"
#include "ui/Control.h"
#include "ui/InterfaceError.h"
#include "ui/LayoutConstraint.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace ui {

namespace {

std::vector<std::filesystem::path>& searchFolders() {
    // A function-local static, created on first use and shared by every load and by the add,
    // remove and clear functions.
    static std::vector<std::filesystem::path> folders;
    return folders;
}

// Names accepted in an action's "event" key; when the key is absent, connectAction uses
// "touchUpInside".
const std::map<std::string, ControlEvents>& eventNames() {
    static const std::map<std::string, ControlEvents> names{
        {"touchDown", ControlEvents::TouchDown},
        {"touchUpInside", ControlEvents::TouchUpInside},
        {"valueChanged", ControlEvents::ValueChanged},
        {"editingDidBegin", ControlEvents::EditingDidBegin},
        {"editingChanged", ControlEvents::EditingChanged},
        {"editingDidEnd", ControlEvents::EditingDidEnd},
        {"editingDidEndOnExit", ControlEvents::EditingDidEndOnExit},
    };
    return names;
}

// Names accepted in a swipe gesture's "direction" key; when the key is absent, addGesture uses
// "right".
const std::map<std::string, SwipeDirection>& directionNames() {
    static const std::map<std::string, SwipeDirection> names{
        {"right", SwipeDirection::Right},
        {"left", SwipeDirection::Left},
        {"up", SwipeDirection::Up},
        {"down", SwipeDirection::Down},
    };
    return names;
}

// One loading of one file: the objects by id, and the connections made once every object exists.
class Session {
public:
    // The owner may be null, but then any reference to "owner" in the file fails.
    Session(std::string file, std::shared_ptr<Responder> owner)
        : m_file(std::move(file)), m_owner(std::move(owner)) {}

    // Only the top-level entries are returned; subviews stay reachable through their parents. The
    // deferred lists run only after every object is built, so a constraint, outlet, action or
    // gesture may name an id defined later in the file. Outlets between objects are left to
    // bindObjectOutlets.
    std::vector<std::shared_ptr<foundation::Object>> load(const nlohmann::json& document) {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
            fail("the file must be an object with an \"objects\" list");
        std::vector<std::shared_ptr<foundation::Object>> topLevel;
        for (const auto& description : document["objects"])
            topLevel.push_back(build(description));
        for (const auto& [holder, description] : m_constraints)
            addConstraint(holder, description);
        for (const auto& [source, name, destination] : m_outlets)
            bindOutlet(source, name, destination);
        for (const auto& [control, description] : m_actions)
            connectAction(control, description);
        for (const auto& [view, description] : m_gestures)
            addGesture(view, description);
        return topLevel;
    }

private:
    struct Outlet {
        // Every entry pushed by build has the source "owner".
        std::string source; // "owner" or an object id
        std::string name;
        std::shared_ptr<foundation::Object> destination;
    };

    // Marked noreturn so callers can use it where a value would otherwise be returned; every
    // message is prefixed with the file name.
    [[noreturn]] void fail(const std::string& message) const {
        throw InterfaceError("interface file " + m_file + ": " + message);
    }

    // An absent key gives the fallback and a non-text value fails. An empty text comes back as is,
    // and callers treat it like absence by testing empty(). Example: text(d, "event",
    // "touchUpInside") returns "touchUpInside" when d has no "event".
    std::string text(const nlohmann::json& description, const char* key,
                     const std::string& fallback = "") const {
        if (!description.contains(key))
            return fallback;
        if (!description[key].is_string())
            fail(std::string("'") + key + "' must be a text");
        return description[key].get<std::string>();
    }

    std::shared_ptr<foundation::Object> build(const nlohmann::json& description) {
        if (!description.is_object())
            fail("an object description must be a JSON object");
        auto className = text(description, "class");
        if (className.empty())
            fail("an object has no \"class\"");
        auto& registry = foundation::ClassRegistry::shared();
        if (!registry.contains(className))
            fail("unknown class '" + className + "'");
        // The class is built from a copy that also carries the file name under Coder::FileKey; the
        // parsed document itself is left unchanged.
        auto values = description;
        values[Coder::FileKey] = m_file;
        std::shared_ptr<foundation::Object> object;
        try {
            object = registry.create(className, values);
        } catch (const InterfaceError&) {
            throw;
        } catch (const std::exception& error) {
            fail("class '" + className + "' could not be built: " + error.what());
        }
        if (!object)
            fail("class '" + className + "' built nothing");

        // Both "id" and "outlet" register the object under that name. Registering the same object
        // twice is allowed, so {"id":"title","outlet":"title"} is accepted, but a name already
        // held by a different object fails.
        for (const char* key : {"id", "outlet"}) {
            auto name = text(description, key);
            if (name.empty())
                continue;
            auto [it, inserted] = m_ids.emplace(name, object);
            if (!inserted && it->second != object)
                fail("two objects have the id '" + name + "'");
        }
        // An "outlet" key means an outlet on the owner, bound later by load.
        if (auto outlet = text(description, "outlet"); !outlet.empty())
            m_outlets.push_back({"owner", outlet, object});

        auto view = std::dynamic_pointer_cast<View>(object);
        // Recorded before its subviews are built, so parents come before their children in
        // m_views.
        if (view)
            m_views.push_back(view);
        if (description.contains("subviews")) {
            if (!view)
                fail("'" + className + "' is no view and cannot have subviews");
            if (!description["subviews"].is_array())
                fail("'subviews' must be a list");
            for (const auto& child : description["subviews"]) {
                // Children go through the same build, so they get ids, outlets and deferred
                // entries of their own, but they are not top-level results.
                auto subview = std::dynamic_pointer_cast<View>(build(child));
                if (!subview)
                    fail("a subview of '" + className + "' is not a view");
                view->addSubview(subview);
            }
        }
        if (description.contains("constraints")) {
            if (!view || !description["constraints"].is_array())
                fail("'constraints' must be a list on a view");
            for (const auto& constraint : description["constraints"])
                m_constraints.emplace_back(view, constraint);
        }
        if (description.contains("outlets")) {
            if (!description["outlets"].is_object())
                fail("'outlets' must map outlet names to object ids");
            // The source is found by "id", or by the outlet name when there is no "id".
            auto sourceId = text(description, "id", text(description, "outlet"));
            if (sourceId.empty())
                fail("an object with outlets needs an \"id\"");
            for (const auto& [name, destination] : description["outlets"].items()) {
                if (!destination.is_string())
                    fail("outlet '" + name + "' must name an object id");
                // The destination is kept as an id and resolved only in bindObjectOutlets, after
                // every object and constraint id is known.
                m_pendingObjectOutlets.push_back({sourceId, name, destination.get<std::string>()});
            }
        }
        if (description.contains("actions")) {
            auto control = std::dynamic_pointer_cast<Control>(object);
            if (!control || !description["actions"].is_array())
                fail("'actions' must be a list on a control");
            for (const auto& action : description["actions"])
                m_actions.emplace_back(control, action);
        }
        if (description.contains("gestures")) {
            if (!view || !description["gestures"].is_array())
                fail("'gestures' must be a list on a view");
            for (const auto& gesture : description["gestures"])
                m_gestures.emplace_back(view, gesture);
        }
        return object;
    }

    std::shared_ptr<foundation::Object> object(const std::string& id, const std::string& what) const {
        // "owner" is checked before m_ids, so it always means the loader's owner.
        if (id == "owner") {
            if (!m_owner)
                fail(what + " names the owner, but the file was loaded without one");
            return m_owner;
        }
        auto found = m_ids.find(id);
        if (found == m_ids.end())
            fail(what + " names '" + id + "', which is no object of the file");
        return found->second;
    }

    std::shared_ptr<View> viewNamed(const std::string& id, const std::string& what) const {
        auto view = std::dynamic_pointer_cast<View>(object(id, what));
        if (!view)
            fail(what + ": '" + id + "' is not a view");
        return view;
    }

    // Runs after all objects are built, so "first" and "second" may name views anywhere in the
    // file.
    void addConstraint(const std::shared_ptr<View>& holder, const nlohmann::json& description) {
        if (!description.is_object())
            fail("a constraint must be a JSON object");
        auto firstId = text(description, "first");
        if (firstId.empty())
            fail("a constraint has no \"first\" item");
        auto first = viewNamed(firstId, "a constraint");
        auto firstAttribute = LayoutConstraint::attributeNamed(text(description, "attribute"));
        if (firstAttribute == LayoutAttribute::NotAnAttribute)
            fail("a constraint on '" + firstId + "' has no valid \"attribute\"");
        std::shared_ptr<View> second;
        auto secondAttribute = LayoutAttribute::NotAnAttribute;
        // "second" is optional. Its attribute is taken from "secondAttribute", falling back to the
        // first item's "attribute".
        if (auto secondId = text(description, "second"); !secondId.empty()) {
            second = viewNamed(secondId, "a constraint");
            secondAttribute = LayoutConstraint::attributeNamed(
                text(description, "secondAttribute", text(description, "attribute")));
            if (secondAttribute == LayoutAttribute::NotAnAttribute)
                fail("a constraint on '" + firstId + "' has no valid \"secondAttribute\"");
        }
        // Only the relation "equal" is accepted, which is also the default.
        auto relation = text(description, "relation", "equal");
        if (relation != "equal")
            fail("a constraint on '" + firstId + "' has relation '" + relation +
                 "'; only \"equal\" is supported");
        // An absent number gives its fallback and a non-number fails; the multiplier defaults to 1
        // and the constant to 0.
        auto number = [&](const char* key, double fallback) {
            if (!description.contains(key))
                return fallback;
            if (!description[key].is_number())
                fail(std::string("a constraint's '") + key + "' must be a number");
            return description[key].get<double>();
        };
        auto constraint =
            LayoutConstraint::create(first, firstAttribute, LayoutRelation::Equal, second, secondAttribute,
                                     number("multiplier", 1), number("constant", 0));
        holder->addConstraint(constraint);
        // The moved item is placed by its constraints, not by its frame.
        auto moved = second && second->isDescendantOfView(first.get()) && second != first ? second : first;
        moved->setTranslatesAutoresizingMaskIntoConstraints(false);
        if (auto id = text(description, "id"); !id.empty()) {
            constraint->setIdentifier(id);
            // emplace does not replace an existing entry, so an id already taken keeps its earlier
            // object and no error is raised. Outlets between objects can name this id because they
            // are bound later.
            m_ids.emplace(id, constraint);
        }
        if (auto outlet = text(description, "outlet"); !outlet.empty()) {
            // The outlet name becomes the identifier, overriding any "id", and is bound to the
            // owner at once rather than through m_outlets.
            constraint->setIdentifier(outlet);
            bindOutlet("owner", outlet, constraint);
        }
    }

    void bindOutlet(const std::string& sourceId, const std::string& name,
                    const std::shared_ptr<foundation::Object>& destination) {
        // The source must be a Responder. An invalid_argument thrown while binding becomes an
        // InterfaceError, and a false result means the class has no outlet of that name.
        auto source = std::dynamic_pointer_cast<Responder>(object(sourceId, "outlet '" + name + "'"));
        if (!source)
            fail("outlet '" + name + "': its owner '" + sourceId + "' takes no outlets");
        bool bound = false;
        try {
            bound = source->bindOutlet(name, destination);
        } catch (const std::invalid_argument& error) {
            fail(source->className() + ": " + error.what());
        }
        if (!bound)
            fail(source->className() + " has no outlet '" + name + "'");
        // A view bound to an outlet takes the outlet's name as its accessibility identifier, so
        // the last outlet bound to it wins.
        if (auto view = std::dynamic_pointer_cast<View>(destination))
            view->setAccessibilityIdentifier(name);
    }

    void connectAction(const std::shared_ptr<Control>& control, const nlohmann::json& description) {
        if (!description.is_object())
            fail("an action must be a JSON object");
        auto name = text(description, "action");
        if (name.empty())
            fail("an action has no \"action\" name");
        // The event defaults to "touchUpInside" and the target to "owner".
        auto eventName = text(description, "event", "touchUpInside");
        auto event = eventNames().find(eventName);
        if (event == eventNames().end())
            fail("action '" + name + "' has the unknown event '" + eventName + "'");
        auto target = std::dynamic_pointer_cast<Responder>(
            object(text(description, "target", "owner"), "action '" + name + "'"));
        // The target must answer respondsToAction before the control is connected, so a misspelled
        // action name fails at load time and not on the first tap.
        if (!target || !target->respondsToAction(name))
            fail((target ? target->className() : std::string("its target")) + " has no action '" + name +
                 "'");
        control->addTargetActionForControlEvents(target, name, event->second);
    }

    void addGesture(const std::shared_ptr<View>& view, const nlohmann::json& description) {
        if (!description.is_object())
            fail("a gesture must be a JSON object");
        // A gesture without "class" is a tap recognizer; any class other than tap or swipe fails.
        auto kind = text(description, "class", "TapGestureRecognizer");
        std::shared_ptr<GestureRecognizer> recognizer;
        if (kind == "TapGestureRecognizer") {
            recognizer = TapGestureRecognizer::create();
        } else if (kind == "SwipeGestureRecognizer") {
            auto swipe = SwipeGestureRecognizer::create();
            auto directionName = text(description, "direction", "right");
            auto direction = directionNames().find(directionName);
            if (direction == directionNames().end())
                fail("unknown swipe direction '" + directionName + "'");
            swipe->setDirection(direction->second);
            recognizer = swipe;
        } else {
            fail("unknown gesture class '" + kind + "'");
        }
        auto name = text(description, "action");
        // The action is optional: a recognizer without one is still added to the view and may
        // still be bound to an outlet.
        if (!name.empty()) {
            auto target =
                std::dynamic_pointer_cast<Responder>(object(text(description, "target", "owner"), "gesture"));
            if (!target || !target->respondsToAction(name))
                fail((target ? target->className() : std::string("its target")) + " has no action '" + name +
                     "'");
            recognizer->addTargetAction(target, name);
        }
        view->addGestureRecognizer(recognizer);
        if (auto outlet = text(description, "outlet"); !outlet.empty())
            bindOutlet("owner", outlet, recognizer);
    }

public:
    // Kept apart from load; loadFile calls it after load and before awakeFromNib, so views wake
    // with their outlets already bound.
    void bindObjectOutlets() {
        for (const auto& pending : m_pendingObjectOutlets)
            bindOutlet(pending.source, pending.name,
                       object(pending.destination, "outlet '" + pending.name + "'"));
    }

    // Views wake in build order, with each parent before its subviews.
    void awakeFromNib() {
        for (const auto& view : m_views)
            view->awakeFromNib();
    }

private:
    struct PendingObjectOutlet {
        std::string source;
        std::string name;
        std::string destination;
    };

    std::string m_file;
    std::shared_ptr<Responder> m_owner;
    // Holds object ids, outlet names and constraint ids, all in one namespace.
    std::map<std::string, std::shared_ptr<foundation::Object>> m_ids;
    std::vector<std::pair<std::shared_ptr<View>, nlohmann::json>> m_constraints;
    std::vector<Outlet> m_outlets;
    std::vector<PendingObjectOutlet> m_pendingObjectOutlets;
    std::vector<std::pair<std::shared_ptr<Control>, nlohmann::json>> m_actions;
    std::vector<std::pair<std::shared_ptr<View>, nlohmann::json>> m_gestures;
    // Parents come before their subviews here, because build records a view before building its
    // children.
    std::vector<std::shared_ptr<View>> m_views; // in build order, for awakeFromNib
};

} // namespace

// The name is given without its extension; the ".json" appears only in the message and in
// pathForName.
std::vector<std::shared_ptr<foundation::Object>>
InterfaceLoader::loadNamed(const std::string& name, const std::shared_ptr<Responder>& owner) {
    auto path = pathForName(name);
    if (!path)
        throw InterfaceError("interface file " + name + ".json: not found");
    return loadFile(*path, owner);
}

std::vector<std::shared_ptr<foundation::Object>>
InterfaceLoader::loadFile(const std::filesystem::path& path, const std::shared_ptr<Responder>& owner) {
    // Built-in classes are registered before any class is looked up in the registry.
    registerBuiltInClasses();
    // Only the file name, not the full path, appears in messages.
    auto file = path.filename().string();
    std::ifstream input(path);
    if (!input)
        throw InterfaceError("interface file " + file + ": cannot be read");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(input);
    } catch (const nlohmann::json::exception& error) {
        throw InterfaceError("interface file " + file + ": not valid JSON (" + error.what() + ")");
    }
    Session session(file, owner);
    // The order matters: building and deferred wiring, then outlets between objects, then
    // awakeFromNib.
    auto objects = session.load(document);
    session.bindObjectOutlets();
    session.awakeFromNib();
    return objects;
}

bool InterfaceLoader::exists(const std::string& name) {
    return pathForName(name).has_value();
}

std::optional<std::filesystem::path> InterfaceLoader::pathForName(const std::string& name) {
    // Empty names and names containing '/' or ".." are refused, so the lookup stays inside the
    // known folders.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return std::nullopt;
    auto fileName = name + ".json";
    // For example, the name "Main" is tried as Main.json in each search folder in list order, then
    // in the bundle's resources under "interface".
    for (const auto& folder : searchFolders()) {
        auto candidate = folder / fileName;
        if (std::filesystem::is_regular_file(candidate))
            return candidate;
    }
    auto candidate = foundation::Bundle::main().resourcesRoot() / "interface" / fileName;
    if (std::filesystem::is_regular_file(candidate))
        return candidate;
    return std::nullopt;
}

void InterfaceLoader::addSearchFolder(const std::filesystem::path& folder) {
    auto& folders = searchFolders();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.insert(folders.begin(), folder);
}

void InterfaceLoader::removeSearchFolder(const std::filesystem::path& folder) {
    auto& folders = searchFolders();
    // Every equal entry is removed; the bundle's own interface folder is still searched.
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
}

void InterfaceLoader::clearSearchFolders() {
    // Only the added folders are dropped; pathForName still falls back to the bundle's interface
    // folder.
    searchFolders().clear();
}

} // namespace ui
