#pragma once

#include <compare>
#include <cstddef>
#include <string>

namespace ui {

// The position of a row in a table: its section and its row within that section. Ordered by section,
// then row, which is the order rows appear on screen.
class IndexPath {
public:
    constexpr IndexPath() = default;
    constexpr IndexPath(std::size_t row, std::size_t section) : m_section(section), m_row(row) {}
    static constexpr IndexPath indexPathForRowInSection(std::size_t row, std::size_t section) {
        return IndexPath(row, section);
    }

    constexpr std::size_t row() const { return m_row; }
    constexpr std::size_t section() const { return m_section; }

    // "[section, row]", for messages.
    std::string description() const {
        return "[" + std::to_string(m_section) + ", " + std::to_string(m_row) + "]";
    }

    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;

private:
    // Declared section first, so that the defaulted ordering is screen order.
    std::size_t m_section = 0;
    std::size_t m_row = 0;
};

} // namespace ui
