#pragma once

#include <pango/pango.h>
#include <unicode/umachine.h>

#include <unordered_map>

namespace graphics {

// Which characters no installed font has, for the fonts Pango falls back on from one face. Each character
// is looked up once per face on a thread (Pango's fonts here are per thread), so that a text of thousands
// of such characters is not searched through every font character by character.
class FontCoverage {
public:
    FontCoverage(PangoContext* context, const PangoFontDescription* font);
    ~FontCoverage();
    FontCoverage(const FontCoverage&) = delete;
    FontCoverage& operator=(const FontCoverage&) = delete;

    // Whether Pango would have to draw the character as a missing glyph. Only characters that stand alone
    // are counted: those drawn as nothing or in the font of the character before them (default-ignorable
    // ones, controls, separators, marks) and those that shaping may compose from parts a font has are
    // left for the layout to tell.
    bool noFontHas(UChar32 character);

private:
    PangoFontset* m_fontset;
    std::unordered_map<UChar32, bool>& m_known;
};

} // namespace graphics
