/*
 * Keeps one Appearance per class name in a process-wide map; forClass creates entries on first
 * use, and resetAll empties the map.
 */
#include "ui/Appearance.h"

#include <map>

namespace ui {

namespace {

std::map<std::string, Appearance>& appearances() {
    static std::map<std::string, Appearance> table;
    return table;
}

} // namespace

Appearance& Appearance::forClass(const std::string& className) {
    return appearances()[className];
}

void Appearance::resetAll() {
    appearances().clear();
}

} // namespace ui
