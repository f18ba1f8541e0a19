/*
 * Escapes text for the terminal by decoding it one UTF-8 code point at a time with ICU's U8_NEXT.
 * Each code point is either copied byte for byte, replaced by an escape, or, when malformed,
 * written out as hex bytes.
 */
#include "device/TerminalText.h"

#include <unicode/utf8.h>

#include <cstdio>

namespace device {

namespace {

bool isBidiControl(UChar32 c) {
    // U+202A to U+202E are the embedding and override controls; U+2066 to U+2069 are the isolates.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool needsEscape(UChar32 c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || isBidiControl(c);
}

std::string hexByte(unsigned char byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
    return buffer;
}

std::string codePoint(UChar32 c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%04X}", static_cast<unsigned>(c));
    return buffer;
}

std::string escapeOf(UChar32 c) {
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return c < 0x80 ? hexByte(static_cast<unsigned char>(c)) : codePoint(c);
    }
}

} // namespace

std::string TerminalText::escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // For a malformed sequence U8_NEXT gives a negative value and moves i past the bytes it
        // rejected; each of those bytes is shown as \xHH, e.g. a lone 0xFF becomes \xFF.
        if (c < 0) {
            for (int32_t k = start; k < i; ++k)
                result += hexByte(bytes[k]);
        } else if (needsEscape(c)) {
            result += escapeOf(c);
        } else {
            // Copies the original bytes rather than re-encoding c, so valid text passes through
            // unchanged.
            result.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    return result;
}

std::string TerminalText::quoted(std::string_view text) {
    return "\"" + escaped(text) + "\"";
}

} // namespace device
