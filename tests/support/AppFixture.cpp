/*
 * Builds the whole application on a simulated phone for tests: the backend fixture first, then a
 * device on its "device" folder, then settings carrying the store's registered keys. launch()
 * publishes those settings and starts AppDelegate, and the destructor resets the global state for
 * the next test.
 */
#include "support/AppFixture.h"

#include "places/PlacesClient.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationClasses.h"
#include "ui/Application.h"

AppFixture::AppFixture()
    : m_device(std::make_unique<device::Device>(m_backend.deviceFolder())),
      m_settings(Settings::generated()) {
    m_settings.setBackendApplicationId(BackendFixture::ApplicationId);
    m_settings.setBackendClientKey(BackendFixture::ClientKey);
    registerApplicationClasses();
}

AppFixture::~AppFixture() {
    // The device goes before the global resets, while the backend fixture it was built on still
    // exists.
    m_device.reset();
    places::PlacesClient::resetAPIKey();
    places::PlacesClient::setDataFile({});
    Settings::setCurrent(Settings());
}

void AppFixture::launch() {
    Settings::setCurrent(m_settings);
    m_device->launch("AppDelegate");
}

std::shared_ptr<AppDelegate> AppFixture::appDelegate() const {
    auto application = ui::Application::shared();
    // Null before launch(), when no shared application exists yet.
    return application ? application->delegateAs<AppDelegate>() : nullptr;
}

std::shared_ptr<backend::User> AppFixture::rememberSignedInStudent(const std::string& username) {
    auto user = m_backend.signUp(username);
    // The returned user may be null when sign-up failed, but the fresh client is installed either
    // way.
    m_backend.use(m_backend.makeClient("device"));
    return user;
}
