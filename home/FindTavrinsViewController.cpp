#include "home/FindTavrinsViewController.h"

std::shared_ptr<FindTavrinsViewController>
FindTavrinsViewController::createWithClassListHighlightedClassIndexCurrentLocation(
    const std::vector<std::string>& classList, std::uint64_t highlightedClassIndex,
    const location::Position& currentLocation) {
    std::shared_ptr<FindTavrinsViewController> controller(new FindTavrinsViewController());
    controller->m_classList = classList;
    controller->m_highlightedClassIndex = highlightedClassIndex;
    controller->m_currentLocation = currentLocation;
    controller->setTitle("Find Tavrins");
    return controller;
}
