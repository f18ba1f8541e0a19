/*
 * Tells whether no font in a face's fallback set has a character, caching each answer per face and
 * thread in a table that lives as long as the thread does. Characters that the layout settles
 * anyway are filtered out before any lookup.
 */
#include "graphics/FontCoverage.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <map>
#include <memory>
#include <string>

namespace graphics {

namespace {

bool standsAlone(UChar32 character) {
    // Characters below 0x80 and default-ignorable ones are always left to the layout.
    if (character < 0x80 || u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return false;
    switch (u_charType(character)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
        return false;
    default:
        break;
    }
    // A character counts only if NFD leaves it unchanged whatever surrounds it; if the normalizer
    // cannot be had, none counts.
    UErrorCode error = U_ZERO_ERROR;
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(error);
    return U_SUCCESS(error) && decomposition->isInert(character);
}

// What is known on this thread, by face.
std::unordered_map<UChar32, bool>& knownFor(const PangoFontDescription* font) {
    // Keyed by the face's description string, so every FontCoverage for the same face on one
    // thread shares answers; the reference returned is only for use on this thread.
    thread_local std::map<std::string, std::unordered_map<UChar32, bool>> known;
    // The string from Pango is freed by g_free once it has served as the key.
    std::unique_ptr<char, decltype(&g_free)> name(pango_font_description_to_string(font), g_free);
    return known[name.get()];
}

} // namespace

FontCoverage::FontCoverage(PangoContext* context, const PangoFontDescription* font)
    : m_fontset(pango_context_load_fontset(context, font, pango_context_get_language(context))),
      m_known(knownFor(font)) {}

FontCoverage::~FontCoverage() {
    if (m_fontset)
        g_object_unref(m_fontset);
}

bool FontCoverage::noFontHas(UChar32 character) {
    // Without a fontset nothing is reported missing.
    if (!m_fontset || !standsAlone(character))
        return false;
    // Entries are inserted as false first and filled in only on the first lookup; later calls just
    // read them.
    auto [entry, inserted] = m_known.try_emplace(character, false);
    if (inserted) {
        PangoFont* font = pango_fontset_get_font(m_fontset, static_cast<guint>(character));
        // Missing when the fontset offers no font for the character or the one it offers lacks it.
        entry->second = !font || !pango_font_has_char(font, static_cast<gunichar>(character));
        if (font)
            g_object_unref(font);
    }
    return entry->second;
}

} // namespace graphics
