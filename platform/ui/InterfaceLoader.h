#pragma once

#include "foundation/Object.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Responder;

// Loads interface files (resources/interface/NAME.json; the format is in that folder's README): builds
// the objects, binds outlets and connects actions to the owner (and to objects of the file), and
// returns the top-level objects in file order. Anything the classes' tables do not know fails with an
// InterfaceError naming the file and the name.
class InterfaceLoader {
public:
    // Loads NAME from the search folders, then from the bundle's interface folder.
    static std::vector<std::shared_ptr<foundation::Object>>
    loadNamed(const std::string& name, const std::shared_ptr<Responder>& owner);
    static std::vector<std::shared_ptr<foundation::Object>> loadFile(const std::filesystem::path& path,
                                                                     const std::shared_ptr<Responder>& owner);
    static bool exists(const std::string& name);
    static std::optional<std::filesystem::path> pathForName(const std::string& name);

    // Folders searched before the bundle (tests keep their own interface files).
    static void addSearchFolder(const std::filesystem::path& folder);
    static void removeSearchFolder(const std::filesystem::path& folder);
    static void clearSearchFolders();
};

} // namespace ui
