#pragma once

#include "device/DevicePositionSource.h"
#include "shell/AppDelegate.h"
#include "support/AppFixture.h"
#include "support/AppFixtureWithObserver.h"
#include "support/AppTemporaryFolder.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

#include "backend/Value.h"
#include "location/Position.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class SelectClassesViewController;
class FindTavrinsViewController;
class MultiLineFieldTextView;
namespace backend {
class User;
}
namespace ui {
class TableViewCell;
class View;
} // namespace ui

// The application on a simulated phone with a signed-in student on the Home tab, and an observer: a
// second student on the same store through whom the tests read what the home screen has published.
// Set the classes, places and position up before launch(); everything is undone with the fixture.
class HomeScreenFixture {
public:
    static constexpr const char* Student = "ana7";

    HomeScreenFixture();
    ~HomeScreenFixture();

    AppFixture& app() { return m_fixture.app(); }
    device::Driver& driver() { return app().driver(); }
    device::Device& device() { return app().device(); }
    void settle() { app().device().settle(); }
    // A scratch folder removed with the fixture.
    const std::filesystem::path& folder() const { return m_folder.path(); }

    // The device's local class list.
    void setLocalClasses(const std::vector<std::string>& titles);
    // A places data file of these places, {name, types, latitude, longitude, radius}, for this run.
    void setPlaces(const nlohmann::json& places);
    // Moves the device, then lets the application settle.
    void moveDevice(const location::Position& position);

    // Signs the student up with these keys (none of the home screen's own unless given) and keeps
    // the session on the device, as the next run of the program finds it.
    void signUpStudent(const std::map<std::string, backend::Value>& values = {});
    // Launches the application on the Home tab.
    void launch();
    // signUpStudent() and launch() with the classes listed.
    void launchWithClasses(const std::vector<std::string>& titles,
                           const std::map<std::string, backend::Value>& values = {});

    std::shared_ptr<SelectClassesViewController> home() const;
    std::shared_ptr<FindTavrinsViewController> findScreen() const;
    std::shared_ptr<backend::User> currentUser() const;
    // The status field being edited (the first responder), or null.
    std::shared_ptr<MultiLineFieldTextView> editedStatusField() const;

    // A tap at the middle of the view, through the window as a finger gives it.
    void tapView(const std::shared_ptr<ui::View>& view);
    // The row's cell of that kind, or null.
    template <typename Cell>
    std::shared_ptr<Cell> cellAt(std::size_t row) const {
        return std::dynamic_pointer_cast<Cell>(rowCell(row));
    }

    // Types a place into the location field and presses return.
    void enterPlace(const std::string& place);
    // Taps the inactive row, types the status and presses return.
    void activate(std::size_t row, const std::string& status);

    // The student's record as the store holds it (values by key), read by the observer.
    nlohmann::json stored() const;
    // Whether the store holds that key for the student.
    bool isStored(const std::string& key) const;

private:
    std::shared_ptr<ui::TableViewCell> rowCell(std::size_t row) const;

    AppFixtureWithObserver m_fixture{Student, "secret"};
    AppTemporaryFolder m_folder;
};
