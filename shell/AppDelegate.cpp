#include "shell/AppDelegate.h"

#include "backend/Client.h"
#include "backend/User.h"
#include "model/Settings.h"
#include "places/PlacesClient.h"
#include "recorder/Recorder.h"
#include "shell/LoginViewController.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvTabBarController.h"
#include "ui/Appearance.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

std::shared_ptr<AppDelegate> AppDelegate::create() {
    return std::shared_ptr<AppDelegate>(new AppDelegate());
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(
    const std::shared_ptr<ui::Application>& application, const ui::LaunchOptions&) {
    application->setStatusBarStyle(ui::StatusBarStyle::LightContent);
    setWindow(ui::Window::create(ui::Screen::main().bounds()));
    configureBackend();

    auto tabBar = tvTabBarController::create();
    m_window->setRootViewController(tabBar);
    setTabBarController(tabBar);

    ui::TextField::appearance().setTintColor(graphics::Color::accent());
    ui::TextView::appearance().setTintColor(graphics::Color::accent());
    m_window->setBackgroundColor(graphics::Color::whiteColor());
    // The window shows its root on the next turn of the loop, so no screen loads its view (and makes
    // a places client or reads the current user) before the steps below have run.
    m_window->makeKeyAndVisible();

    configureRecorder();
    configurePlaces();
    showFirstRoot();
    return true;
}

void AppDelegate::configureBackend() {
    const auto& settings = Settings::current();
    auto& client = backend::Client::shared();
    client.setApplicationIdClientKey(settings.backendApplicationId(), settings.backendClientKey());
    // Safe to repeat at every start; with values of the wrong form the client refuses it, and every
    // later request, on its own.
    client.registerApplicationIdClientKey(settings.backendApplicationId(), settings.backendClientKey());
}

void AppDelegate::configureRecorder() {
    recorder::Recorder::setupWithAppToken(Settings::current().recorderToken());
    recorder::Recorder::setShakeToRecord(true);
    recorder::Recorder::setFeedbackButtonHidden(true);
}

void AppDelegate::configurePlaces() {
    places::PlacesClient::setDataFile(Settings::current().placesDataFile());
    places::PlacesClient::provideAPIKey(Settings::current().placesKey());
}

void AppDelegate::showFirstRoot() {
    if (backend::User::currentUser()) {
        m_tabBarController->messagesController()->loadData();
        return;
    }
    m_window->setRootViewController(LoginViewController::create());
}

ui::InterfaceOrientationMask
AppDelegate::applicationSupportedInterfaceOrientationsForWindow(const std::shared_ptr<ui::Application>&,
                                                                const std::shared_ptr<ui::Window>&) {
    return ui::InterfaceOrientationMask::Portrait;
}

// The life-cycle events change nothing: the application keeps no state that needs saving or resuming.
void AppDelegate::applicationWillResignActive(const std::shared_ptr<ui::Application>&) {}
void AppDelegate::applicationDidEnterBackground(const std::shared_ptr<ui::Application>&) {}
void AppDelegate::applicationWillEnterForeground(const std::shared_ptr<ui::Application>&) {}
void AppDelegate::applicationDidBecomeActive(const std::shared_ptr<ui::Application>&) {}
void AppDelegate::applicationWillTerminate(const std::shared_ptr<ui::Application>&) {}
