/*
 * Launches the application through AppFixture and checks what the launch leaves behind: the root
 * screen for a signed-out or remembered student, services configured before any screen loads, the
 * recorder set up when a class is registered, portrait-only windows, the accent tint and the modal
 * shell's Close button. FakeRecorder stands in for a registered recorder and keeps the three
 * start-up calls. ModalDelegate counts the dismissals the shell reports.
 */
#include "messaging/MessagesViewController.h"
#include "shell/AppDelegate.h"
#include "shell/LoginViewController.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvModalNavigationController.h"
#include "shell/tvTabBarController.h"
#include "support/AppFixture.h"

#include "backend/User.h"
#include "foundation/ClassRegistry.h"
#include "places/PlacesClient.h"
#include "recorder/Recorder.h"
#include "recorder/RecorderService.h"
#include "ui/Application.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Walks from the tab bar to its messages navigation controller to the messages screen. The tab bar
// must already exist, as it does after every launch here.
std::shared_ptr<MessagesViewController> messagesScreen(const AppDelegate& delegate) {
    return delegate.tabBarController()->messagesController()->mvc();
}

// Asks a places client made now for the current place; the error code when it answers with one.
std::optional<places::PlacesError::Code> placesAnswer(device::Device& device) {
    std::optional<places::PlacesError::Code> code;
    bool answered = false;
    places::PlacesClient::create()->currentPlace(
        [&](const std::vector<places::PlaceLikelihood>&, const std::optional<places::PlacesError>& error) {
            answered = true;
            if (error)
                code = error->code();
        });
    device.settle();
    EXPECT_TRUE(answered);
    return code;
}

// Either key code counts as a key error. A nullopt answer matches neither, so it counts as no key
// error.
bool isKeyError(std::optional<places::PlacesError::Code> code) {
    return code == places::PlacesError::Code::KeyMissing || code == places::PlacesError::Code::KeyInvalid;
}

class FakeRecorder : public recorder::RecorderService {
public:
    void setupWithAppToken(const std::string& value) override { token = value; }
    void setShakeToRecord(bool enabled) override { shakeToRecord = enabled; }
    void setFeedbackButtonHidden(bool hidden) override { feedbackButtonHidden = hidden; }
    void deviceDidShake() override {}

    std::string token;
    bool shakeToRecord = false;
    bool feedbackButtonHidden = false;
};

// lastShell is a weak_ptr, so the delegate does not keep the shell it was told about alive.
class ModalDelegate : public tvModalNavigationControllerDelegate {
public:
    void didDismissTvModalNavigationController(
        const std::shared_ptr<tvModalNavigationController>& shell) override {
        ++calls;
        lastShell = shell;
    }
    int calls = 0;
    std::weak_ptr<tvModalNavigationController> lastShell;
};

class LaunchTest : public ::testing::Test {
protected:
    AppFixture app;
};

// A signed-out launch shows the sign-in screen as root, but the three-tab tab bar is already
// built. Its view is not loaded yet and the messages screen has not loaded any data.
TEST_F(LaunchTest, NobodySignedInShowsTheSignInScreenAndKeepsTheTabBar) {
    app.launch();
    auto delegate = app.appDelegate();
    ASSERT_NE(delegate, nullptr);
    auto window = delegate->window();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(window->rootViewController()), nullptr);
    app.driver().expect("Sign In");

    ASSERT_NE(delegate->tabBarController(), nullptr);
    EXPECT_EQ(delegate->tabBarController()->viewControllers().size(), 3u);
    EXPECT_EQ(messagesScreen(*delegate)->loadDataCount(), 0u);
    EXPECT_FALSE(delegate->tabBarController()->isViewLoaded());

    EXPECT_EQ(ui::Application::shared()->statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_EQ(window->frame(), (graphics::Rect{0, 0, 375, 667}));
    EXPECT_EQ(window->backgroundColor(), graphics::Color::whiteColor());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(window->isVisible());
}

// A remembered student starts on Home with one message load. Switching to Messages and back does
// not load again, so the count stays 1.
TEST_F(LaunchTest, ARememberedStudentGetsTheTabBarOnHomeAndOneMessageLoad) {
    ASSERT_NE(app.rememberSignedInStudent("ana7"), nullptr);
    app.launch();
    auto delegate = app.appDelegate();
    auto tabBar = delegate->tabBarController();
    EXPECT_EQ(delegate->window()->rootViewController(), tabBar);
    EXPECT_EQ(tabBar->selectedIndex(), 0u);
    EXPECT_EQ(messagesScreen(*delegate)->loadDataCount(), 1u);
    app.driver().expect("Tavrin");
    app.driver().expect("Messages");
    app.driver().expect("Me");

    app.driver().selectTab("Messages");
    app.driver().selectTab("Home");
    EXPECT_EQ(messagesScreen(*delegate)->loadDataCount(), 1u);
}

// ui::Application::launch runs the launch handler without settling. At this moment no tab's top
// screen has loaded, but the backend already has no configuration error, the current user is
// restored and the places key is accepted. Settling afterwards loads Home.
TEST_F(LaunchTest, ServicesAreConfiguredBeforeAnyScreenLoads) {
    ASSERT_NE(app.rememberSignedInStudent("ana7"), nullptr);
    Settings::setCurrent(app.settings());
    // Launch without settling: the handler has run, the loop has not turned yet.
    ui::Application::launch("AppDelegate");
    auto tabBar = app.appDelegate()->tabBarController();
    EXPECT_EQ(app.appDelegate()->window()->rootViewController(), tabBar);
    for (const auto& tab : tabBar->viewControllers()) {
        auto shell = std::dynamic_pointer_cast<ui::NavigationController>(tab);
        EXPECT_FALSE(shell->topViewController()->isViewLoaded()) << shell->topViewController()->title();
    }
    EXPECT_EQ(backend::Client::shared().configurationError(), std::nullopt);
    EXPECT_NE(backend::User::currentUser(), nullptr);
    EXPECT_FALSE(isKeyError(placesAnswer(app.device())));

    app.device().settle();
    auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers()[0]);
    EXPECT_TRUE(home->topViewController()->isViewLoaded());
}

// The first launch has no recorder class registered. The second registers the fake and unregisters
// it straight away, so no other test sees it. Both launches reach the sign-in screen, and the fake
// received the token and both flags from the settings.
TEST_F(LaunchTest, TheRecorderIsSetUpWhenPresentAndMissedWhenAbsent) {
    app.launch();
    auto rootWithout = app.appDelegate()->window()->rootViewController();
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(rootWithout), nullptr);

    auto fake = std::make_shared<FakeRecorder>();
    foundation::ClassRegistry::shared().registerClass(recorder::Recorder::className,
                                                      [fake](const nlohmann::json&) { return fake; });
    app.launch();
    foundation::ClassRegistry::shared().unregisterClass(recorder::Recorder::className);
    EXPECT_EQ(fake->token, app.settings().recorderToken());
    EXPECT_TRUE(fake->shakeToRecord);
    EXPECT_TRUE(fake->feedbackButtonHidden);
    EXPECT_NE(
        std::dynamic_pointer_cast<LoginViewController>(app.appDelegate()->window()->rootViewController()),
        nullptr);
}

// Keys of the wrong form still let the launch reach sign-in. A log-in then fails with the
// invalid-configuration code, and places answers KeyInvalid.
TEST_F(LaunchTest, SettingsOfTheWrongFormDoNotStopTheLaunchButTheServicesRefuse) {
    app.settings().setBackendClientKey("tooShort");
    app.settings().setPlacesKey("PLAC-tooShort");
    app.launch();
    EXPECT_NE(
        std::dynamic_pointer_cast<LoginViewController>(app.appDelegate()->window()->rootViewController()),
        nullptr);

    std::optional<backend::Error> error;
    bool answered = false;
    backend::User::logInWithUsernameInBackground(
        "ana7", "secret", [&](std::shared_ptr<backend::User> user, std::optional<backend::Error> e) {
            answered = true;
            EXPECT_EQ(user, nullptr);
            error = e;
        });
    app.device().settle();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), backend::Error::invalidConfiguration().code());
    EXPECT_EQ(placesAnswer(app.device()), places::PlacesError::Code::KeyInvalid);
}

// A remote-notification launch option, background and foreground, and a memory warning leave the
// same root and tab bar and load no messages.
TEST_F(LaunchTest, LaunchOptionsAndLifeCycleEventsChangeNothing) {
    Settings::setCurrent(app.settings());
    auto application = ui::Application::launch("AppDelegate", {{"remoteNotification", "{\"aps\":{}}"}});
    app.device().settle();
    auto delegate = app.appDelegate();
    auto root = delegate->window()->rootViewController();
    auto tabBar = delegate->tabBarController();
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(root), nullptr);

    app.device().sendToBackground();
    app.device().bringToForeground();
    app.device().simulateMemoryWarning();
    EXPECT_EQ(delegate->window()->rootViewController(), root);
    EXPECT_EQ(delegate->tabBarController(), tabBar);
    EXPECT_EQ(messagesScreen(*delegate)->loadDataCount(), 0u);
}

// Each rotation, Portrait included, answers Portrait. A window made after launch also gets only
// the Portrait mask from the delegate.
TEST_F(LaunchTest, EveryWindowStaysInUprightPortrait) {
    app.launch();
    for (auto turned : {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::LandscapeRight,
                        ui::InterfaceOrientation::PortraitUpsideDown, ui::InterfaceOrientation::Portrait})
        EXPECT_EQ(app.device().rotate(turned), ui::InterfaceOrientation::Portrait);
    auto other = ui::Window::create({0, 0, 100, 100});
    EXPECT_EQ(app.appDelegate()->applicationSupportedInterfaceOrientationsForWindow(ui::Application::shared(),
                                                                                    other),
              ui::InterfaceOrientationMask::Portrait);
}

// Text fields and text views created after launch take the accent tint.
TEST_F(LaunchTest, TextInputsMadeAfterLaunchCarryTheAccentTint) {
    app.launch();
    EXPECT_EQ(ui::TextField::create()->tintColor(), graphics::Color::accent());
    EXPECT_EQ(ui::TextView::create()->tintColor(), graphics::Color::accent());
}

// Tapping Close only calls the delegate, once, with the shell itself; the modal stays presented.
// After the test drops its delegate, a second tap neither dismisses nor fails. Only an explicit
// dismiss returns to My Profile.
TEST_F(LaunchTest, TheModalShellsCloseButtonOnlyTellsItsDelegate) {
    ASSERT_NE(app.rememberSignedInStudent("ana7"), nullptr);
    app.launch();
    app.driver().selectTab("Me");
    auto me = std::dynamic_pointer_cast<ui::NavigationController>(
        app.appDelegate()->tabBarController()->selectedViewController());
    auto delegate = std::make_shared<ModalDelegate>();
    auto screen = ui::ViewController::create();
    screen->setTitle("Add A Class");
    auto modal = tvModalNavigationController::createWithRootViewControllerWithDelegate(screen, delegate);
    me->presentViewControllerAnimatedCompletion(modal, true, {});
    app.device().settle();
    app.driver().expect("Add A Class");
    EXPECT_FALSE(app.driver().isVisible("My Profile"));

    app.driver().tap("Close");
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(delegate->lastShell.lock(), modal);
    EXPECT_EQ(me->presentedViewController(), modal);
    app.driver().expect("Add A Class");

    delegate.reset();
    app.driver().tap("Close");
    EXPECT_EQ(me->presentedViewController(), modal);

    me->dismissViewControllerAnimatedCompletion(true, {});
    app.device().settle();
    app.driver().expect("My Profile");
}

} // namespace
