#pragma once

#include <string>

// A piece of text written `times` times over: the long and hostile texts that tests lay out.
inline std::string repeated(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times > 0 ? times : 0));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
