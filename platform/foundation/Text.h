#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Text operations over UTF-8 strings, with lengths and positions in UTF-16 code units (the units a
// text field's selection and a delegate's replacement range count in). Invalid UTF-8 is read as
// U+FFFD, one unit per bad byte, so no input makes these functions fail.
class Text {
public:
    static std::size_t utf16Length(std::string_view text);
    // The units [location, location + length), clamped to the text; a range that would cut a
    // surrogate pair is widened to hold the whole character.
    static std::string utf16Substring(std::string_view text, std::size_t location, std::size_t length);
    static std::string replacingUtf16Range(std::string_view text, std::size_t location, std::size_t length,
                                           std::string_view replacement);
    // The byte offset of a UTF-16 index (clamped to the end; inside a pair, the pair's start).
    static std::size_t utf8OffsetOfUtf16(std::string_view text, std::size_t index);

    // The first whole user-perceived character ("" for ""): never half a surrogate pair, and a base
    // letter keeps its combining marks.
    static std::string firstCharacter(std::string_view text);
    static std::string lowercase(std::string_view text);
    static std::string uppercase(std::string_view text);
    static std::string trimmed(std::string_view text);
    // Whether every byte belongs to a well-formed UTF-8 sequence (no surrogates, nothing past U+10FFFF).
    static bool isValidUtf8(std::string_view text);
    // Whether any character is a control character (C0, DEL or C1); invalid bytes count as none.
    static bool containsControlCharacter(std::string_view text);
    // Whether any character is one that text shows as nothing at all (Unicode's default-ignorable code
    // points: zero-width spaces and joiners, the byte-order mark, soft hyphens, bidi overrides ...).
    static bool containsDefaultIgnorable(std::string_view text);
    // Whether any character is a line or paragraph separator (U+2028, U+2029).
    static bool containsLineOrParagraphSeparator(std::string_view text);
    // The text in Unicode's composed form (NFC), so that "é" typed as one character or as "e" and an
    // accent is one text. Invalid bytes become U+FFFD.
    static std::string composed(std::string_view text);
    // The text in Unicode's decomposed form (NFD): "é" as "e" and a combining accent.
    static std::string decomposed(std::string_view text);

    // <0, 0 or >0, ordered for people in the current locale, ignoring case (not accents).
    static int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);
    // Whether the needle occurs in the haystack once both ignore case and diacritics ("çse14" is in
    // "CSE142"). An empty needle occurs nowhere.
    static bool containsIgnoringCaseAndDiacritics(std::string_view haystack, std::string_view needle);
    // The same test folded once: many texts are folded once and then tested against each needle, as
    // a search over a list does on every keystroke. foldedContains(foldedForSearch(h), foldedForSearch(n))
    // answers as containsIgnoringCaseAndDiacritics(h, n).
    static std::u16string foldedForSearch(std::string_view text);
    static bool foldedContains(std::u16string_view foldedHaystack, std::u16string_view foldedNeedle);
    // The UTF-16 index of the first decimal digit of any script (Unicode category Nd).
    static std::optional<std::size_t> firstDecimalDigitUtf16Index(std::string_view text);

    // The locale comparisons use; "en_US" until set. Tests set it to pin the order they check.
    static void setLocale(const std::string& name);
    static std::string locale();
};

} // namespace foundation
