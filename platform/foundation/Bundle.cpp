/*
 * Finds resource files beneath one root folder and loads a key-to-text table on first use. A name
 * must stay inside the root, and that is checked twice: by its parts and by its resolved path. One
 * mutex guards the root and the table. setMainRoot swaps the root and empties the table, so the
 * next localizedString reads the table from the new root. pathForImageNamed and dataForResource
 * both go through pathForResource, which builds the file name and hands it to
 * existingFileUnderRoot.
 */
#include "foundation/Bundle.h"

#include "foundation/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifndef TAVRIN_RESOURCES_DIR
// Used when the build names no resources folder; a relative path like this is resolved against the
// current working directory.
#define TAVRIN_RESOURCES_DIR "resources"
#endif

namespace foundation {

namespace fs = std::filesystem;

namespace {

// A resource name is a relative path that stays inside the root: no absolute path, no "..".
bool isSafeRelativeName(const fs::path& relative) {
    // Rejects a name by its parts alone, before touching the file system, e.g. "../x" or "/tmp/x".
    if (relative.empty() || relative.is_absolute() || relative.has_root_name())
        return false;
    return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

bool isInside(const fs::path& root, const fs::path& candidate) {
    std::error_code error;
    // Resolves symbolic links and dot parts in both paths, so a link under the root that points
    // elsewhere is judged by its target.
    fs::path realRoot = fs::weakly_canonical(root, error);
    if (error)
        return false;
    fs::path realCandidate = fs::weakly_canonical(candidate, error);
    if (error)
        return false;
    // The candidate is inside when every part of the resolved root is a leading part of it, e.g.
    // root /r matches /r/images/a.png. Comparing whole parts means /rx is not taken as inside /r.
    auto [rootEnd, candidateAt] =
        std::mismatch(realRoot.begin(), realRoot.end(), realCandidate.begin(), realCandidate.end());
    return rootEnd == realRoot.end();
}

} // namespace

Bundle::Bundle(fs::path root) : m_root(std::move(root)) {}

fs::path Bundle::defaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* override = std::getenv("TAVRIN_RESOURCES"); override && *override)
        return override;
    return TAVRIN_RESOURCES_DIR;
}

Bundle& Bundle::main() {
    // Built on the first call, from the root at that moment; later changes go through setMainRoot.
    static Bundle bundle(defaultRoot());
    return bundle;
}

void Bundle::setMainRoot(fs::path root) {
    auto& bundle = main();
    std::lock_guard lock(bundle.m_mutex);
    bundle.m_root = root.empty() ? defaultRoot() : std::move(root);
    // Marks the table unloaded, so the next lookup reads the new root's strings.
    bundle.m_stringsLoaded = false;
    bundle.m_strings.clear();
}

fs::path Bundle::resourcesRoot() const {
    std::lock_guard lock(m_mutex);
    return m_root;
}

std::optional<fs::path> Bundle::existingFileUnderRoot(const fs::path& relative) const {
    if (!isSafeRelativeName(relative))
        return std::nullopt;
    // Reads the root once under the lock, so the whole search uses one root even if setMainRoot
    // runs meanwhile.
    fs::path root = resourcesRoot();
    std::error_code error;
    fs::path direct = root / relative;
    if (fs::is_regular_file(direct, error) && isInside(root, direct))
        return direct;
    // Resources are sorted into folders (images/, interface/ ...); a name finds its file in any of them.
    std::vector<fs::path> folders;
    // The error-taking overloads are used, so an unreadable root ends the scan instead of
    // throwing.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error))
            folders.push_back(it->path());
    // Sorted so that when several folders hold the same name, the alphabetically first one wins,
    // e.g. images/logo.png before interface/logo.png, whatever order the directory lists them in.
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        fs::path candidate = folder / relative;
        if (fs::is_regular_file(candidate, error) && isInside(root, candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name, const std::string& type) const {
    if (name.empty())
        return std::nullopt;
    std::string fileName = name;
    // A leading dot in the type is dropped, so "json" and ".json" both give name.json.
    if (!type.empty())
        fileName += "." + (type.front() == '.' ? type.substr(1) : type);
    return existingFileUnderRoot(fs::path(fileName));
}

std::optional<std::vector<std::uint8_t>> Bundle::dataForResource(const std::string& name,
                                                                 const std::string& type) const {
    auto path = pathForResource(name, type);
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // A read that fails partway sets badbit, and the partial bytes are then refused.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::optional<fs::path> Bundle::pathForImageNamed(const std::string& name) const {
    if (name.empty())
        return std::nullopt;
    // A name already ending in a known image extension is looked up as written; otherwise each
    // extension is tried in turn: logo.png, logo.jpg, logo.jpeg.
    std::string extension = fs::path(name).extension().string();
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg")
        return pathForResource(name, "");
    for (const char* type : {"png", "jpg", "jpeg"})
        if (auto path = pathForResource(name, type))
            return path;
    return std::nullopt;
}

void Bundle::loadStrings() const {
    // Called with m_mutex held.
    m_stringsLoaded = true;
    fs::path file = m_root / "strings" / "Localizable.json";
    std::error_code error;
    if (!fs::exists(file, error))
        return;
    std::ifstream in(file, std::ios::binary);
    // The non-throwing parse gives a discarded value for malformed JSON instead of an exception.
    auto table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded() || !table.is_object()) {
        Log::format("The strings table %@ is damaged; keys stand for their texts", file.string());
        return;
    }
    for (const auto& [key, value] : table.items())
        if (value.is_string())
            m_strings.emplace(key, value.get<std::string>());
}

std::string Bundle::localizedString(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    if (!m_stringsLoaded)
        loadStrings();
    auto found = m_strings.find(key);
    return found == m_strings.end() ? key : found->second;
}

} // namespace foundation
