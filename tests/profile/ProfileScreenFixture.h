#pragma once

#include "support/AppFixture.h"
#include "support/AppFixtureWithObserver.h"

#include "backend/Value.h"
#include "graphics/Image.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MeViewController;
class tvMeNavigationController;
namespace backend {
class User;
}

// The application on a simulated phone with a signed-in student, shown on the Me tab, and an observer:
// a second student on the same store through whom the tests read what the student's record holds.
// Set the classes and the student up before launch(); everything is undone with the fixture.
class ProfileScreenFixture {
public:
    static constexpr const char* Student = "zara.k";
    static constexpr const char* Password = "correct-horse";

    ProfileScreenFixture();
    ~ProfileScreenFixture();

    AppFixture& app() { return m_fixture.app(); }
    device::Driver& driver() { return app().driver(); }
    device::Device& device() { return app().device(); }
    void settle() { app().device().settle(); }

    // The device's local class list ("Classes"), written through to its file.
    void setLocalClasses(const std::vector<std::string>& titles);
    std::optional<std::vector<std::string>> localClasses() const;

    // Signs the student up ("Zara Kovac" unless the values say otherwise) and keeps the session on the
    // device, as the next run of the program finds it.
    void signUpStudent(const std::map<std::string, backend::Value>& values = {{"firstName", "Zara"},
                                                                              {"lastName", "Kovac"}});
    // Launches the application and opens the Me tab.
    void launch();
    // The two steps together, with the classes on the device.
    void launchWithClasses(const std::vector<std::string>& titles);

    std::shared_ptr<tvMeNavigationController> meShell() const;
    std::shared_ptr<MeViewController> me() const;
    std::shared_ptr<backend::User> currentUser() const;

    // The titles the list shows, row by row.
    std::vector<std::string> rows() const;
    // The outlets of the profile screen that are visible, by name.
    bool isVisible(const std::string& outlet);

    // A picture file in the phone's photo library.
    void addPhoto(const std::string& name, const graphics::Image& picture);
    // The picture sheet, then its choice.
    void choosePictureSource(const std::string& choice);

    // The student's record as the store holds it (values by key), read by the observer.
    nlohmann::json stored() const;
    std::vector<std::string> storedClasses() const;
    // The stored "profilePicture" fetched and decoded; null when there is none.
    std::shared_ptr<graphics::Image> storedPicture();

private:
    AppFixtureWithObserver m_fixture{Student, Password};
};

// A picture of random opaque pixels, which PNG cannot compress: its data is about three bytes a pixel.
std::shared_ptr<graphics::Image> noisyPicture(int width, int height);
