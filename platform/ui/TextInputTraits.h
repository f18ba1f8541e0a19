#pragma once

#include <cstddef>

namespace ui {

// A range of text in UTF-16 code units, as text-input delegates receive it.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress
};
enum class ReturnKeyType { Default, Go, Next, Done, Send, Search, Join, Route, EmergencyCall, Continue };
enum class TextAutocapitalization { None, Words, Sentences, AllCharacters };
enum class TextFieldBorderStyle { None, Line, Bezel, RoundedRect };

} // namespace ui
