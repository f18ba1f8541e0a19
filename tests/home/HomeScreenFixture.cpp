/*
 * Gives the tests one handle on the launched application. Set-up calls such as classes, sign-up
 * and the stored record go to the observer fixture `m_fixture`. `setPlaces` writes a places file
 * into the scratch folder and points the application's settings at it. Screen lookups walk from
 * the app delegate's tab bar down to the view controller in question. Input helpers drive the
 * simulated device and then settle it. Places, classes and position must be set before `launch()`,
 * because the launch reads them.
 */
#include "HomeScreenFixture.h"

#include "home/FindTavrinsViewController.h"
#include "home/SelectClassesViewController.h"
#include "shell/AppDelegate.h"
#include "shell/tvTabBarController.h"
#include "widgets/MultiLineFieldTextView.h"

#include "backend/User.h"
#include "device/DevicePositionSource.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <fstream>

HomeScreenFixture::HomeScreenFixture() = default;

HomeScreenFixture::~HomeScreenFixture() = default;

void HomeScreenFixture::setLocalClasses(const std::vector<std::string>& titles) {
    m_fixture.setLocalClasses(titles);
}

void HomeScreenFixture::setPlaces(const nlohmann::json& places) {
    auto file = m_folder / "places.json";
    // The file holds `{"places": [...]}` and has the same name on every call, so a second call
    // replaces the first list.
    std::ofstream(file) << nlohmann::json{{"places", places}}.dump();
    app().settings().setPlacesDataFile(file);
}

void HomeScreenFixture::moveDevice(const location::Position& position) {
    device().positionSource()->setLocation(position.latitude, position.longitude);
    // Settling delivers the new position to the home screen before the caller checks its
    // coordinate or the store.
    settle();
}

void HomeScreenFixture::signUpStudent(const std::map<std::string, backend::Value>& values) {
    m_fixture.signUpStudent(values);
}

void HomeScreenFixture::launch() {
    app().launch();
}

void HomeScreenFixture::launchWithClasses(const std::vector<std::string>& titles,
                                          const std::map<std::string, backend::Value>& values) {
    // The order matters: the local classes and the kept session must exist before `launch()` reads
    // them.
    setLocalClasses(titles);
    signUpStudent(values);
    launch();
}

std::shared_ptr<SelectClassesViewController> HomeScreenFixture::home() const {
    // The Home screen is the root of the first tab's navigation controller. `at(0)` throws if
    // either list is empty, and a cast to the wrong type yields null.
    auto tabBar = m_fixture.app().appDelegate()->tabBarController();
    auto shell = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers().at(0));
    return std::dynamic_pointer_cast<SelectClassesViewController>(shell->viewControllers().at(0));
}

std::shared_ptr<FindTavrinsViewController> HomeScreenFixture::findScreen() const {
    auto shell = home()->navigationController();
    // Null unless the top of Home's navigation stack is the find screen, which is how tests tell
    // whether that screen is showing.
    return std::dynamic_pointer_cast<FindTavrinsViewController>(shell->topViewController());
}

std::shared_ptr<backend::User> HomeScreenFixture::currentUser() const {
    // Read on every call, so after `backend::User::logOut()` this reflects whatever the backend
    // now reports.
    return backend::User::currentUser();
}

std::shared_ptr<MultiLineFieldTextView> HomeScreenFixture::editedStatusField() const {
    // Null when nothing is being edited or when the first responder is some other kind of view.
    return std::dynamic_pointer_cast<MultiLineFieldTextView>(
        m_fixture.app().appDelegate()->window()->firstResponder());
}

void HomeScreenFixture::tapView(const std::shared_ptr<ui::View>& view) {
    auto bounds = view->bounds();
    // The centre in the view's own bounds is converted with a null target view, which is the same
    // conversion the caret test uses for screenshot positions. The result is sent to the window.
    auto center = view->convertPointToView(
        {bounds.x() + bounds.width() / 2, bounds.y() + bounds.height() / 2}, nullptr);
    m_fixture.app().appDelegate()->window()->sendTap(center);
    settle();
}

std::shared_ptr<ui::TableViewCell> HomeScreenFixture::rowCell(std::size_t row) const {
    auto table = home()->tableView();
    // Laying out first makes the table build its cells before one is requested.
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath({row, 0});
}

void HomeScreenFixture::enterPlace(const std::string& place) {
    driver().tap("#locationField");
    driver().type(place);
    driver().pressReturn();
}

void HomeScreenFixture::activate(std::size_t row, const std::string& status) {
    driver().tapRow(row);
    driver().type(status);
    driver().pressReturn();
}

nlohmann::json HomeScreenFixture::stored() const {
    return m_fixture.stored();
}

bool HomeScreenFixture::isStored(const std::string& key) const {
    // Each call reads the whole record again through the observer.
    return stored().contains(key);
}
