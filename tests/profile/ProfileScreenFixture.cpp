/*
 * Wraps AppFixtureWithObserver for profile-screen tests: setup calls are passed straight to it,
 * and launch() starts the app and then selects the Me tab. The screens are reached through the app
 * delegate's tab bar: its third tab's navigation controller, then that controller's root view
 * controller. The student's record is read through the observer as JSON. storedPicture() fetches
 * the stored file and settles the device so its callback runs before it returns. noisyPicture
 * fills a cairo surface with seeded random pixels.
 */
#include "ProfileScreenFixture.h"

#include "profile/AddAClassTableViewCell.h"
#include "profile/MeViewController.h"
#include "profile/tvMeNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/tvTabBarController.h"

#include "backend/File.h"
#include "backend/User.h"
#include "model/LocalClassList.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <cairo.h>

#include <fstream>
#include <random>
#include <stdexcept>

ProfileScreenFixture::ProfileScreenFixture() = default;

ProfileScreenFixture::~ProfileScreenFixture() = default;

void ProfileScreenFixture::setLocalClasses(const std::vector<std::string>& titles) {
    m_fixture.setLocalClasses(titles);
}

std::optional<std::vector<std::string>> ProfileScreenFixture::localClasses() const {
    // Builds a new LocalClassList for each read.
    return LocalClassList().read();
}

void ProfileScreenFixture::signUpStudent(const std::map<std::string, backend::Value>& values) {
    m_fixture.signUpStudent(values);
}

void ProfileScreenFixture::launch() {
    app().launch();
    driver().selectTab("Me");
}

void ProfileScreenFixture::launchWithClasses(const std::vector<std::string>& titles) {
    setLocalClasses(titles);
    signUpStudent();
    launch();
}

std::shared_ptr<tvMeNavigationController> ProfileScreenFixture::meShell() const {
    auto tabBar = m_fixture.app().appDelegate()->tabBarController();
    // at(2) throws std::out_of_range when the tab bar has fewer than three tabs; the cast yields
    // null when that tab holds another type.
    return std::dynamic_pointer_cast<tvMeNavigationController>(tabBar->viewControllers().at(2));
}

std::shared_ptr<MeViewController> ProfileScreenFixture::me() const {
    // Index 0 is the root of the navigation stack, so this finds the profile screen even when
    // another screen is pushed above it.
    return std::dynamic_pointer_cast<MeViewController>(meShell()->viewControllers().at(0));
}

std::shared_ptr<backend::User> ProfileScreenFixture::currentUser() const {
    return backend::User::currentUser();
}

std::vector<std::string> ProfileScreenFixture::rows() const {
    auto table = me()->tableView();
    // Lays the table out first so cells exist to be asked for. A row whose cell is null or of
    // another type is listed as "(not shown)", so the result always has one entry per row.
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
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next call.
    std::ofstream(device().photoLibraryFolder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void ProfileScreenFixture::choosePictureSource(const std::string& choice) {
    driver().tap("#profilePictureButton");
    driver().tapAlertAction(choice);
}

nlohmann::json ProfileScreenFixture::stored() const {
    return m_fixture.stored();
}

std::vector<std::string> ProfileScreenFixture::storedClasses() const {
    return stored().at("currentClasses").get<std::vector<std::string>>();
}

std::shared_ptr<graphics::Image> ProfileScreenFixture::storedPicture() {
    auto record = stored();
    if (!record.contains("profilePicture"))
        return nullptr;
    const auto& value = record.at("profilePicture");
    // Any stored name other than image.png throws, carrying the stored value in the message.
    if (value.value("name", "") != "image.png")
        throw std::runtime_error("the stored picture is not named image.png: " + value.dump());
    auto file =
        backend::File::createStored(value.at("id").get<std::string>(), value.at("name").get<std::string>());
    std::shared_ptr<graphics::Image> picture;
    // The callback writes a local captured by reference, so settle() must run it before the
    // function returns. A failed fetch or undecodable data leaves the result null.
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
    // The fixed seed gives the same pixels on every run. ORing in 0xff000000 fills the top byte of
    // each 32-bit RGB24 pixel.
    std::mt19937 random(42);
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by cairo's stride, which can be larger than four bytes times the
        // width.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<std::uint32_t>(random()) | 0xff000000u;
    }
    cairo_surface_mark_dirty(surface);
    auto picture = graphics::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return picture;
}
