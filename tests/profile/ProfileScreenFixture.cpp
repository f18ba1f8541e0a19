#include "ProfileScreenFixture.h"

#include "profile/AddAClassTableViewCell.h"
#include "profile/MeViewController.h"
#include "profile/tvMeNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/tvTabBarController.h"

#include "backend/Client.h"
#include "backend/File.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "model/LocalClassList.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <cairo.h>

#include <fstream>
#include <random>
#include <stdexcept>

ProfileScreenFixture::ProfileScreenFixture() {
    // The observer signs up first, on its own device folder, and stays signed in there.
    auto& backend = m_app.backend();
    auto deviceClient = backend.client();
    m_observer = backend.makeClient("observer");
    backend.use(m_observer);
    if (!backend.signUp("observer"))
        throw std::runtime_error("the observer could not sign up");
    backend.use(deviceClient);
}

ProfileScreenFixture::~ProfileScreenFixture() = default;

void ProfileScreenFixture::setLocalClasses(const std::vector<std::string>& titles) {
    LocalClassList classes;
    classes.write(titles);
    classes.synchronize();
}

std::optional<std::vector<std::string>> ProfileScreenFixture::localClasses() const {
    return LocalClassList().read();
}

void ProfileScreenFixture::signUpStudent(const std::map<std::string, backend::Value>& values) {
    auto& backend = m_app.backend();
    if (!backend.signUp(Student, Password, values))
        throw std::runtime_error("the student could not sign up");
    backend.use(backend.makeClient("device"));
}

void ProfileScreenFixture::launch() {
    m_app.launch();
    driver().selectTab("Me");
}

void ProfileScreenFixture::launchWithClasses(const std::vector<std::string>& titles) {
    setLocalClasses(titles);
    signUpStudent();
    launch();
}

std::shared_ptr<tvMeNavigationController> ProfileScreenFixture::meShell() const {
    auto tabBar = m_app.appDelegate()->tabBarController();
    return std::dynamic_pointer_cast<tvMeNavigationController>(tabBar->viewControllers().at(2));
}

std::shared_ptr<MeViewController> ProfileScreenFixture::me() const {
    return std::dynamic_pointer_cast<MeViewController>(meShell()->viewControllers().at(0));
}

std::shared_ptr<backend::User> ProfileScreenFixture::currentUser() const {
    return backend::User::currentUser();
}

std::vector<std::string> ProfileScreenFixture::rows() const {
    auto table = me()->tableView();
    table->layoutIfNeeded();
    std::vector<std::string> titles;
    for (std::size_t row = 0; row < table->numberOfRowsInSection(0); ++row) {
        auto cell = std::dynamic_pointer_cast<AddAClassTableViewCell>(table->cellForRowAtIndexPath({row, 0}));
        titles.push_back(cell ? cell->getClassName() : "(not shown)");
    }
    return titles;
}

bool ProfileScreenFixture::isVisible(const std::string& outlet) {
    return driver().isVisible("#" + outlet);
}

void ProfileScreenFixture::addPhoto(const std::string& name, const graphics::Image& picture) {
    auto png = picture.pngData();
    std::ofstream(device().photoLibraryFolder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void ProfileScreenFixture::choosePictureSource(const std::string& choice) {
    driver().tap("#profilePictureButton");
    driver().tapAlertAction(choice);
}

nlohmann::json ProfileScreenFixture::stored() const {
    backend::store::QueryDescription query;
    query.className = backend::User::ClassName;
    query.groups = {{{backend::User::UsernameKey, Student}}};
    auto found = m_observer->store()->find(m_observer->credentials(), query, 0, 10);
    if (!found || found.value().size() != 1)
        throw std::runtime_error("the student's record cannot be read");
    return found.value().front().values();
}

std::vector<std::string> ProfileScreenFixture::storedClasses() const {
    return stored().at("currentClasses").get<std::vector<std::string>>();
}

std::shared_ptr<graphics::Image> ProfileScreenFixture::storedPicture() {
    auto record = stored();
    if (!record.contains("profilePicture"))
        return nullptr;
    const auto& value = record.at("profilePicture");
    if (value.value("name", "") != "image.png")
        throw std::runtime_error("the stored picture is not named image.png: " + value.dump());
    auto file =
        backend::File::createStored(value.at("id").get<std::string>(), value.at("name").get<std::string>());
    std::shared_ptr<graphics::Image> picture;
    file->getDataInBackground(
        [&picture](std::optional<backend::File::Data> data, std::optional<backend::Error>) {
            if (data)
                picture = graphics::Image::decode(*data);
        });
    settle();
    return picture;
}

std::shared_ptr<graphics::Image> noisyPicture(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::mt19937 random(42);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<std::uint32_t>(random()) | 0xff000000u;
    }
    cairo_surface_mark_dirty(surface);
    auto picture = graphics::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return picture;
}
