#pragma once

#include "location/Position.h"
#include "ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The screen that finds the other students active in the student's classes. For now it shows its
// title and keeps what it was opened with: the classes, the highlighted one and the student's
// position.
class FindTavrinsViewController : public ui::ViewController {
public:
    static std::shared_ptr<FindTavrinsViewController>
    createWithClassListHighlightedClassIndexCurrentLocation(const std::vector<std::string>& classList,
                                                            std::uint64_t highlightedClassIndex,
                                                            const location::Position& currentLocation);

    // What the screen was opened with.
    const std::vector<std::string>& classList() const { return m_classList; }
    std::uint64_t highlightedClassIndex() const { return m_highlightedClassIndex; }
    const location::Position& currentLocation() const { return m_currentLocation; }

protected:
    FindTavrinsViewController() = default;

private:
    std::vector<std::string> m_classList;
    std::uint64_t m_highlightedClassIndex = 0;
    location::Position m_currentLocation;
};
