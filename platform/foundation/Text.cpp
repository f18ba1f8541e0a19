/*
 * Gives the program its Unicode text operations on UTF-8 strings. Most of them convert to ICU's
 * UTF-16 UnicodeString, in which ill-formed bytes become U+FFFD, and back. Ranges and indexes are
 * counted in UTF-16 units and snapped so that no surrogate pair is split. The checks for validity
 * and for kinds of characters walk the UTF-8 bytes directly. Two pieces of state are shared: the
 * locale name with its lazily built collator, under one mutex, and a break iterator cloned per
 * thread.
 */
#include "foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace foundation {

namespace {

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Calls `keepGoing` with each code point (negative for an ill-formed sequence) until it returns false;
// true when it never did. Reads any length of text, four bytes at most per step.
template <typename Visit>
bool walkCodePoints(std::string_view text, Visit keepGoing) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::size_t offset = 0;
    while (offset < text.size()) {
        // Each step passes a window of at most four bytes from the current offset, so the 32-bit
        // lengths and indexes of U8_NEXT stay small however long the text is. next grows by at
        // least one byte even on ill-formed input, so the loop always ends.
        auto window = static_cast<int32_t>(std::min<std::size_t>(text.size() - offset, 4));
        int32_t next = 0;
        UChar32 c;
        U8_NEXT(bytes + offset, next, window, c);
        if (!keepGoing(c))
            return false;
        offset += static_cast<std::size_t>(next);
    }
    return true;
}

// Moves a UTF-16 index off the trail half of a surrogate pair: back to the pair's start when
// `forward` is false, past the pair when it is true.
int32_t snapToCharacterBoundary(const icu::UnicodeString& text, int32_t index, bool forward) {
    // An index at or beyond either end is clamped, since there is no trail half there to move off.
    // In [a, D83D, DE00], index 2 becomes 1 going back and 3 going forward.
    if (index <= 0 || index >= text.length())
        return std::clamp(index, 0, text.length());
    if (U16_IS_TRAIL(text.charAt(index)) && U16_IS_LEAD(text.charAt(index - 1)))
        return forward ? index + 1 : index - 1;
    return index;
}

// The clamped, boundary-safe [start, end) of a UTF-16 range.
std::pair<int32_t, int32_t> safeRange(const icu::UnicodeString& text, std::size_t location,
                                      std::size_t length) {
    auto total = static_cast<std::size_t>(text.length());
    std::size_t start = std::min(location, total);
    // The length is cut to what is left before it is added, so a length such as SIZE_MAX cannot
    // overflow. With 3 units, location 1 and that length give [1, 3), and location 5 gives the
    // empty [3, 3).
    std::size_t end = start + std::min(length, total - start);
    return {snapToCharacterBoundary(text, static_cast<int32_t>(start), false),
            snapToCharacterBoundary(text, static_cast<int32_t>(end), true)};
}

struct LocaleState {
    std::mutex mutex;
    std::string name = "en_US";
    std::unique_ptr<icu::Collator> caseInsensitiveCollator;
};

LocaleState& localeState() {
    static LocaleState state;
    return state;
}

// Secondary strength: letters and accents count, case does not.
std::unique_ptr<icu::Collator> makeCaseInsensitiveCollator(const std::string& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(localeName.c_str()), status));
    if (U_FAILURE(status) || !collator) {
        // ICU calls do nothing when the status they are given already holds a failure, so the
        // status is reset before falling back to the root locale. The result may still be null,
        // and the caller handles that.
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (collator)
        collator->setStrength(icu::Collator::SECONDARY);
    return collator;
}

// The text in the normalizer's form; as it was (invalid bytes as U+FFFD) when ICU cannot give one.
std::string normalized(std::string_view text, const icu::Normalizer2* normalizer, UErrorCode status) {
    icu::UnicodeString unicode = toUnicode(text);
    // The status comes from fetching the normalizer. If that failed, the text is only converted.
    if (U_FAILURE(status) || !normalizer)
        return toUtf8(unicode);
    auto result = normalizer->normalize(unicode, status);
    return U_SUCCESS(status) ? toUtf8(result) : toUtf8(unicode);
}

// Case-folded, decomposed, without combining marks: "Çse" and "cse" fold to the same text.
icu::UnicodeString foldedUnicodeForSearch(std::string_view text) {
    icu::UnicodeString folded = toUnicode(text);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status))
        folded = nfd->normalize(folded, status);
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < folded.length();) {
        UChar32 c = folded.char32At(i);
        // After NFD a precomposed letter such as é is e followed by U+0301, a non-spacing mark,
        // which is dropped here. If NFD could not be had, only marks that were already separate
        // are dropped.
        if (u_charType(c) != U_NON_SPACING_MARK)
            stripped.append(c);
        i += U16_LENGTH(c);
    }
    return stripped;
}

// The character break iterator of the calling thread. Making one loads and compiles break rules, far
// slower than the break itself, and one iterator must never serve two threads at once: so each thread
// clones the shared prototype once and keeps its clone. Null when ICU cannot make one.
icu::BreakIterator* characterBreaks() {
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    // Thread-local storage frees each clone when its thread ends. If the prototype could not be
    // made, every thread gets null.
    thread_local const std::unique_ptr<icu::BreakIterator> own(prototype ? prototype->clone() : nullptr);
    return own.get();
}

} // namespace

std::size_t Text::utf16Length(std::string_view text) {
    return static_cast<std::size_t>(toUnicode(text).length());
}

std::string Text::utf16Substring(std::string_view text, std::size_t location, std::size_t length) {
    icu::UnicodeString unicode = toUnicode(text);
    auto [start, end] = safeRange(unicode, location, length);
    // In "a😀b", which is [a, D83D, DE00, b] in UTF-16, location 2 with length 1 starts inside the
    // pair. The range therefore widens to [1, 3), and the emoji comes back whole.
    return toUtf8(icu::UnicodeString(unicode, start, end - start));
}

std::string Text::replacingUtf16Range(std::string_view text, std::size_t location, std::size_t length,
                                      std::string_view replacement) {
    icu::UnicodeString unicode = toUnicode(text);
    auto [start, end] = safeRange(unicode, location, length);
    unicode.replace(start, end - start, toUnicode(replacement));
    return toUtf8(unicode);
}

std::size_t Text::utf8OffsetOfUtf16(std::string_view text, std::size_t index) {
    // Walks the bytes the way the UTF-16 conversion reads them, ill-formed sequences included.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto size = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    std::size_t units = 0;
    while (offset < size) {
        int32_t next = offset;
        UChar32 c;
        U8_NEXT(bytes, next, size, c);
        // An ill-formed sequence counts as one unit, the single U+FFFD it becomes in UTF-16. The
        // walk stops before any code point that would pass index. In "a😀b", index 2, inside the
        // pair, gives byte offset 1, and index 3 gives 5. An index past the end gives the text's
        // byte length.
        std::size_t width = c < 0 ? 1 : U16_LENGTH(c);
        if (units + width > index)
            break;
        units += width;
        offset = next;
    }
    return static_cast<std::size_t>(offset);
}

std::string Text::firstCharacter(std::string_view text) {
    // Between two ASCII characters there is always a character boundary, unless they are CR LF: a
    // name such as "Smith" needs no conversion and no break iterator.
    auto isAscii = [&](std::size_t index) {
        return static_cast<unsigned char>(text[index]) < 0x80;
    };
    if (!text.empty() && isAscii(0) && text[0] != '\r' && (text.size() == 1 || isAscii(1)))
        return std::string(text.substr(0, 1));
    icu::UnicodeString unicode = toUnicode(text);
    if (unicode.isEmpty())
        return {};
    // The first code point is the fallback when no break iterator exists. Otherwise following(0)
    // extends the result to the whole cluster, so "\r\n", or e with a combining accent, comes back
    // as one character.
    int32_t end = U16_LENGTH(unicode.char32At(0));
    if (auto* characters = characterBreaks()) {
        characters->setText(unicode);
        int32_t boundary = characters->following(0);
        if (boundary != icu::BreakIterator::DONE)
            end = boundary;
    }
    return toUtf8(icu::UnicodeString(unicode, 0, end));
}

std::string Text::lowercase(std::string_view text) {
    icu::UnicodeString unicode = toUnicode(text);
    // Mapped with the root locale, whatever setLocale chose.
    unicode.toLower(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string Text::uppercase(std::string_view text) {
    icu::UnicodeString unicode = toUnicode(text);
    // Full case mapping can change the length: ß becomes SS.
    unicode.toUpper(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string Text::trimmed(std::string_view text) {
    icu::UnicodeString unicode = toUnicode(text);
    int32_t start = 0;
    int32_t end = unicode.length();
    // Steps by whole code points at both ends, testing the Unicode White_Space property. Text that
    // is all whitespace gives the empty text.
    while (start < end && u_isUWhiteSpace(unicode.char32At(start)))
        start += U16_LENGTH(unicode.char32At(start));
    while (end > start) {
        int32_t previous = unicode.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(unicode.char32At(previous)))
            break;
        end = previous;
    }
    return toUtf8(icu::UnicodeString(unicode, start, end - start));
}

bool Text::isValidUtf8(std::string_view text) {
    return walkCodePoints(text, [](UChar32 c) { return c >= 0; });
}

bool Text::containsControlCharacter(std::string_view text) {
    // Ill-formed bytes do not count as control characters here; tab and newline do.
    return !walkCodePoints(text, [](UChar32 c) { return c < 0 || u_charType(c) != U_CONTROL_CHAR; });
}

bool Text::containsDefaultIgnorable(std::string_view text) {
    return !walkCodePoints(
        text, [](UChar32 c) { return c < 0 || !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); });
}

bool Text::containsLineOrParagraphSeparator(std::string_view text) {
    return !walkCodePoints(text, [](UChar32 c) {
        if (c < 0)
            return true;
        auto type = u_charType(c);
        // Only U+2028 and U+2029 have these categories; "\n" is a control character and does not
        // count.
        return type != U_LINE_SEPARATOR && type != U_PARAGRAPH_SEPARATOR;
    });
}

std::string Text::composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    return normalized(text, icu::Normalizer2::getNFCInstance(status), status);
}

std::string Text::decomposed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    return normalized(text, icu::Normalizer2::getNFDInstance(status), status);
}

int Text::localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    auto& state = localeState();
    // The lock covers both building the collator and the comparison, so a concurrent setLocale
    // cannot free the collator while it is in use.
    std::lock_guard lock(state.mutex);
    if (!state.caseInsensitiveCollator)
        state.caseInsensitiveCollator = makeCaseInsensitiveCollator(state.name);
    if (!state.caseInsensitiveCollator)
        return toUnicode(a).caseCompare(toUnicode(b), U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = state.caseInsensitiveCollator->compareUTF8(
        icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return toUnicode(a).caseCompare(toUnicode(b), U_FOLD_CASE_DEFAULT);
    // Secondary strength makes "Apple" and "apple" equal but keeps "résumé" apart from "resume".
    // Both paths give -1, 0 or 1.
    return static_cast<int>(result);
}

bool Text::containsIgnoringCaseAndDiacritics(std::string_view haystack, std::string_view needle) {
    return foldedContains(foldedForSearch(haystack), foldedForSearch(needle));
}

std::u16string Text::foldedForSearch(std::string_view text) {
    icu::UnicodeString folded = foldedUnicodeForSearch(text);
    if (folded.isEmpty())
        return {};
    return std::u16string(folded.getBuffer(), static_cast<std::size_t>(folded.length()));
}

bool Text::foldedContains(std::u16string_view foldedHaystack, std::u16string_view foldedNeedle) {
    // An empty needle matches nothing, whereas std::u16string_view::find would report a match at
    // 0.
    if (foldedNeedle.empty())
        return false;
    return foldedHaystack.find(foldedNeedle) != std::u16string_view::npos;
}

std::optional<std::size_t> Text::firstDecimalDigitUtf16Index(std::string_view text) {
    icu::UnicodeString unicode = toUnicode(text);
    for (int32_t i = 0; i < unicode.length();) {
        UChar32 c = unicode.char32At(i);
        // Any Unicode decimal digit counts, Arabic-Indic digits included. The index is in UTF-16
        // units, so in "a😀7" it is 3.
        if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER)
            return static_cast<std::size_t>(i);
        i += U16_LENGTH(c);
    }
    return std::nullopt;
}

void Text::setLocale(const std::string& name) {
    auto& state = localeState();
    std::lock_guard lock(state.mutex);
    state.name = name;
    // Dropping the collator makes the next compare build one for the new name.
    state.caseInsensitiveCollator.reset();
}

std::string Text::locale() {
    auto& state = localeState();
    std::lock_guard lock(state.mutex);
    return state.name;
}

} // namespace foundation
