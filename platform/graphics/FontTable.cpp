/*
 * Maps the font names the application asks for onto weights and styles of one installed family,
 * and builds Pango descriptions from them. Unknown names fall back to the regular face and are
 * logged once per name across all threads.
 */
#include "graphics/FontTable.h"

#include "foundation/Log.h"

#include <array>
#include <mutex>
#include <set>
#include <string_view>

namespace graphics {

namespace {

// Every face returned uses this family; only weight and style vary with the name.
constexpr const char* kFamily = "Nimbus Sans";

struct FontTableEntry {
    std::string_view name;
    PangoWeight weight;
    PangoStyle style;
};

// Nimbus Sans has neither a light nor a medium face; asking for those weights picks the nearest face it
// has, and would pick the real one if the machine had it.
constexpr std::array<FontTableEntry, 8> kEntries{{
    {"HelveticaNeue", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
    {"HelveticaNeue-Light", PANGO_WEIGHT_LIGHT, PANGO_STYLE_NORMAL},
    {"HelveticaNeue-Medium", PANGO_WEIGHT_MEDIUM, PANGO_STYLE_NORMAL},
    {"HelveticaNeue-Italic", PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC},
    {"HelveticaNeue-Bold", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
    {"System", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
    {"System-Bold", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
    {"System-Italic", PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC},
}};

// A linear search over the eight entries; null when the name is not listed.
const FontTableEntry* findEntry(const std::string& name) {
    for (const auto& entry : kEntries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

void reportUnknownOnce(const std::string& name) {
    // The set and its mutex are shared by all threads, so each unknown name is logged once per
    // process, not once per thread.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert() reports true only the first time a name is added.
    if (reported.insert(name).second)
        foundation::Log::format("Font \"%@\" is unknown; drawing with HelveticaNeue.", name);
}

} // namespace

FontFace FontTable::faceFor(const std::string& name) {
    const FontTableEntry* entry = findEntry(name);
    if (!entry) {
        reportUnknownOnce(name);
        // An unknown name gets the first entry, regular weight and normal style.
        entry = &kEntries[0];
    }
    return {kFamily, entry->weight, entry->style};
}

// True only for one of the eight listed names, so callers can tell before faceFor() logs and falls
// back.
bool FontTable::contains(const std::string& name) {
    return findEntry(name) != nullptr;
}

FontDescription FontTable::descriptionFor(const Font& font) {
    FontFace face = faceFor(font.name());
    FontDescription description(pango_font_description_new());
    pango_font_description_set_family(description.get(), face.family.c_str());
    pango_font_description_set_weight(description.get(), face.weight);
    pango_font_description_set_style(description.get(), face.style);
    // Sets an absolute size in Pango units, so 17 points becomes 17 x 1024 = 17408 and is read as
    // device units, not as points scaled by resolution.
    pango_font_description_set_absolute_size(description.get(), font.pointSize() * PANGO_SCALE);
    return description;
}

} // namespace graphics
