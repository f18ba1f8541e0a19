/*
 * Sets up the find screen against the app's backend. Students sign up through a separate "others"
 * client, and each signup switches back to the device client afterwards. launch then signs up the
 * student who uses the device, makes a fresh "device" client to hold that session and starts the
 * app. open pushes a find screen onto the first tab's navigation stack and settles it. sections
 * reads back what the table shows by calling the screen's data source methods for every section
 * and row.
 */
#include "FindScreenFixture.h"

#include "home/FindTavrinTableViewCell.h"
#include "home/FindTavrinsViewController.h"
#include "shell/AppDelegate.h"
#include "shell/tvTabBarController.h"

#include "backend/Client.h"
#include "location/Position.h"
#include "model/UserKeys.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <cmath>
#include <stdexcept>

FindScreenFixture::FindScreenFixture() {
    m_deviceClient = m_app.backend().client();
    m_othersClient = m_app.backend().makeClient("others");
}

FindScreenFixture::~FindScreenFixture() = default;

void FindScreenFixture::addStudentWithValues(const std::string& username,
                                             const std::map<std::string, backend::Value>& values) {
    auto& backend = m_app.backend();
    // The signup runs as another client so that the device's own session is not touched, and then
    // the device client is restored.
    backend.use(m_othersClient);
    auto user = backend.signUp(username, "secret", values);
    backend.use(m_deviceClient);
    // A failed signup is reported by username rather than leaving the test to run without that
    // student.
    if (!user)
        throw std::runtime_error("the student " + username + " could not sign up");
}

void FindScreenFixture::addStudent(const std::string& username, const std::string& firstName,
                                   const std::string& lastName, const std::string& place,
                                   std::optional<location::Position> position,
                                   const std::vector<std::string>& classes,
                                   const std::vector<std::string>& statuses) {
    std::map<std::string, backend::Value> values{
        {UserKeys::firstName, firstName},   {UserKeys::lastName, lastName}, {UserKeys::locationName, place},
        {UserKeys::activeClasses, classes}, {UserKeys::statuses, statuses},
    };
    // A student without a position gets no latitude or longitude keys at all.
    if (position) {
        values.emplace(UserKeys::latitude, position->latitude);
        values.emplace(UserKeys::longitude, position->longitude);
    }
    addStudentWithValues(username, values);
}

location::Position FindScreenFixture::eastOfHere(double meters) {
    constexpr double metersPerDegree = 6378137.0 * M_PI / 180;
    // The search starts just short of the target, at 0.999 of the plain degree estimate, and the
    // result is rounded to float.
    auto longitude = static_cast<float>(Here.longitude + meters / metersPerDegree * 0.999);
    // Each step moves to the next larger float, so the loop ends at the smallest float longitude
    // whose distance from Here is at least the requested metres. The result is a float widened to
    // double, so rounding it to single precision again leaves it unchanged.
    while (location::distanceMeters(Here, {0, longitude}) < meters)
        longitude = std::nextafter(longitude, 180.0f);
    return {0, static_cast<double>(longitude)};
}

void FindScreenFixture::launch(const std::map<std::string, backend::Value>& values) {
    auto& backend = m_app.backend();
    // The device's student is signed up before the device client is replaced.
    if (!backend.signUp(Me, "secret", values))
        throw std::runtime_error("the signed-in student could not sign up");
    // The session stays on the device, as the next run of the program finds it.
    m_deviceClient = backend.makeClient("device");
    backend.use(m_deviceClient);
    m_app.launch();
}

std::shared_ptr<ui::NavigationController> FindScreenFixture::homeShell() const {
    // This assumes the first tab of the app's tab bar is a navigation controller; otherwise the
    // cast yields null.
    auto tabBar = m_app.appDelegate()->tabBarController();
    return std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers().at(0));
}

std::shared_ptr<FindTavrinsViewController> FindScreenFixture::open(const std::vector<std::string>& classes,
                                                                   std::uint64_t index,
                                                                   location::Position from) {
    auto screen = FindTavrinsViewController::createWithClassListHighlightedClassIndexCurrentLocation(
        classes, index, from);
    homeShell()->pushViewControllerAnimated(screen, true);
    // Settling finishes the animated push, so the screen's table is filled in before it is
    // returned.
    settle();
    return screen;
}

std::shared_ptr<ui::ViewController> FindScreenFixture::topScreen() const {
    return homeShell()->topViewController();
}

std::shared_ptr<FindTavrinsViewController> FindScreenFixture::topFindScreen() const {
    return std::dynamic_pointer_cast<FindTavrinsViewController>(topScreen());
}

std::vector<FindScreenFixture::Section> FindScreenFixture::sections() const {
    auto screen = topFindScreen();
    if (!screen)
        throw std::runtime_error("the find screen is not on top");
    auto table = screen->tableView();
    std::vector<Section> result;
    for (std::size_t section = 0; section < table->numberOfSections(); ++section) {
        // A section with no header title is listed as "(none)".
        Section shown{screen->tableViewTitleForHeaderInSection(table, section).value_or("(none)"), {}};
        for (std::size_t row = 0; row < table->numberOfRowsInSection(section); ++row) {
            // The index path is built row first, then section.
            auto cell = std::dynamic_pointer_cast<FindTavrinTableViewCell>(
                screen->tableViewCellForRowAtIndexPath(table, {row, section}));
            if (!cell)
                throw std::runtime_error("a row is not a FindTavrinTableViewCell");
            // Each row is recorded as its user label's text paired with its status label's text,
            // which is how the tests compare sections.
            shown.rows.push_back({cell->userLabel()->text(), cell->statusLabel()->text()});
        }
        result.push_back(shown);
    }
    return result;
}
