/*
 * Drives the sign-in screen of a launched application through the device driver. It covers the two
 * forms and the Register-tap animation between them, sign-up and log-in against the fixture's
 * backend store, alerts for failures, return-key order, status-bar legibility and keeping the
 * password out of logs and store files. Register mode is read through the static isRegisterMode,
 * so it is shared state that a new screen made by log-out resets. Helpers look fields up by outlet
 * name, and createStudentElsewhere puts accounts into the store without signing this device in.
 */
#include "shell/LoginViewController.h"

#include "messaging/MessagesViewController.h"
#include "model/LocalClassList.h"
#include "model/UserKeys.h"
#include "shell/AppDelegate.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvTabBarController.h"
#include "support/AppFixture.h"
#include "support/AppTemporaryFolder.h"

#include "backend/Error.h"
#include "backend/User.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "graphics/Image.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/LayoutConstraint.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <variant>

namespace {

using graphics::Rect;

// The user-name field's top constant in the log-in form. The sign-up form moves it 108 points
// down, to 258, to make room for the three sign-up fields.
constexpr double LogInTop = 150;
constexpr double SignUpTop = LogInTop + 108;
// The five text fields in screen order, top to bottom. The sign-up return-key chain and the
// overlap check both rely on this order.
const std::vector<std::string> FieldNames{"firstNameTextField", "lastNameTextField", "emailField",
                                          "usernameTextField", "passwordTextField"};

std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoginViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { app.launch(); }

    device::Driver& driver() { return app.driver(); }
    std::shared_ptr<ui::Window> window() { return app.appDelegate()->window(); }
    // Null when the root is no longer a LoginViewController, such as after a successful log-in.
    // The tests use this to tell whether the screen is still shown.
    std::shared_ptr<LoginViewController> screen() {
        return std::dynamic_pointer_cast<LoginViewController>(window()->rootViewController());
    }
    // The map is rebuilt on each call from the current screen's outlets, so it always reflects the
    // screen now at the root. at throws for a name that is not one of the five.
    std::shared_ptr<ui::TextField> field(const std::string& name) {
        auto login = screen();
        std::map<std::string, std::shared_ptr<ui::TextField>> fields{
            {"firstNameTextField", login->firstNameTextField()},
            {"lastNameTextField", login->lastNameTextField()},
            {"emailField", login->emailField()},
            {"usernameTextField", login->usernameTextField()},
            {"passwordTextField", login->passwordTextField()},
        };
        return fields.at(name);
    }
    // The user-name field's top constraint constant: 150 in the log-in form and 258 in the sign-up
    // form.
    double usernameConstant() { return screen()->usernameTopPositionConstraint()->constant(); }

    // The screen's outlets that are visible now.
    std::set<std::string> visibleOutlets() {
        // Keeps only the visible elements whose identifier is one of the seven outlet names; other
        // visible elements are ignored.
        std::set<std::string> outlets(FieldNames.begin(), FieldNames.end());
        outlets.insert({"signInButton", "registerButton"});
        std::set<std::string> names;
        for (const auto& element : driver().visibleElements()) {
            if (outlets.count(element.identifier))
                names.insert(element.identifier);
        }
        return names;
    }

    // A "#" prefix taps by identifier rather than by title. Clearing first means typing "" leaves
    // the field empty.
    void fill(const std::string& name, const std::string& text) {
        driver().tap("#" + name);
        driver().clear();
        driver().type(text);
    }

    // A student who signed up on another phone of the same store; this device stays signed out.
    void createStudentElsewhere(const std::string& username, const std::string& password,
                                const std::map<std::string, backend::Value>& values = {}) {
        // Signs up through a separate client, then switches back, so this device's current user
        // stays signed out while the store holds the account.
        auto mine = app.backend().client();
        app.backend().use(app.backend().makeClient("elsewhere"));
        ASSERT_NE(app.backend().signUp(username, password, values), nullptr);
        app.backend().use(mine);
    }

    // Reveals the sign-up fields and fills all five.
    void fillSignUpForm(const std::string& username, const std::string& password) {
        driver().tap("Register");
        fill("firstNameTextField", "Ana");
        fill("lastNameTextField", "Petrova");
        fill("emailField", username + "@example.edu");
        fill("usernameTextField", username);
        fill("passwordTextField", password);
    }

    // The screen as the driver's screenshot saves it, read back.
    std::shared_ptr<graphics::Image> screenshot(const std::string& name) {
        // The image is read back at scale 2, so pixel coordinates are twice the point coordinates.
        auto path = shots / (name + ".png");
        driver().screenshot(path.string());
        return graphics::Image::fromFile(path, 2);
    }

    std::shared_ptr<tvTabBarController> rootTabBar() {
        return std::dynamic_pointer_cast<tvTabBarController>(window()->rootViewController());
    }

    AppFixture app;
    AppTemporaryFolder shots;
};

TEST_F(LoginViewControllerTest, LaunchShowsTheLogInFormOnly) {
    ASSERT_NE(screen(), nullptr);
    // At launch only the log-in form's four outlets are visible. The three sign-up fields are
    // hidden but keep alpha 1; the fade-in later starts them from 0.
    EXPECT_EQ(visibleOutlets(), (std::set<std::string>{"usernameTextField", "passwordTextField",
                                                       "signInButton", "registerButton"}));
    EXPECT_FALSE(LoginViewController::isRegisterMode());
    EXPECT_EQ(usernameConstant(), LogInTop);
    for (const auto& name : {"firstNameTextField", "lastNameTextField", "emailField"}) {
        EXPECT_TRUE(field(name)->isHidden()) << name;
        EXPECT_EQ(field(name)->alpha(), 1) << name;
    }
    EXPECT_EQ(screen()->signInButton()->currentTitle(), "Sign In");
    EXPECT_EQ(screen()->registerButton()->currentTitle(), "Register");
}

// The field placeholders, the screen as each field's delegate, secure entry only for the password,
// the email keyboard and the accent tint all come from the interface file.
TEST_F(LoginViewControllerTest, FieldsAreSetUpByTheInterfaceFile) {
    const std::map<std::string, std::string> placeholders{
        {"firstNameTextField", "First Name"}, {"lastNameTextField", "Last Name"}, {"emailField", "Email"},
        {"usernameTextField", "Username"},    {"passwordTextField", "Password"},
    };
    for (const auto& [name, placeholder] : placeholders) {
        EXPECT_EQ(field(name)->placeholder(), placeholder);
        EXPECT_EQ(field(name)->delegate(), screen()) << name;
        EXPECT_EQ(field(name)->isSecureTextEntry(), name == "passwordTextField") << name;
    }
    EXPECT_EQ(field("emailField")->keyboardType(), ui::KeyboardType::EmailAddress);
    EXPECT_EQ(field("usernameTextField")->tintColor(), graphics::Color::accent());
}

// The screen neither scrolls nor moves for the keyboard, so in both forms every field and both buttons
// stay above it, and the sign-up fields fill exactly the rows the user name moves away from.
TEST_F(LoginViewControllerTest, BothFormsStandAboveTheKeyboard) {
    // The keyboard top is 667 - 216 = 451 points. Every visible outlet's bottom, in window
    // coordinates, must be at or above it.
    const double keyboardTop = 667 - 216;
    auto allAbove = [&](const std::set<std::string>& expected) {
        driver().tap("#usernameTextField");
        ASSERT_TRUE(window()->keyboard()->isShown());
        EXPECT_EQ(visibleOutlets(), expected);
        for (const auto& name : expected) {
            auto view = driver().findView("#" + name);
            EXPECT_LE(view->convertRectToView(view->bounds(), nullptr).maxY(), keyboardTop) << name;
        }
    };
    allAbove({"usernameTextField", "passwordTextField", "signInButton", "registerButton"});

    driver().tap("Register");
    allAbove({"firstNameTextField", "lastNameTextField", "emailField", "usernameTextField",
              "passwordTextField", "signInButton", "registerButton"});
    // Walking FieldNames in order, each field's top must be at or below the previous field's
    // bottom, starting from 150. The three sign-up fields must also end by 258, the new user-name
    // top.
    double previousBottom = LogInTop;
    for (const auto& name : FieldNames) {
        auto frame = field(name)->convertRectToView(field(name)->bounds(), nullptr);
        EXPECT_GE(frame.minY(), previousBottom) << name << " overlaps the field above it";
        previousBottom = frame.maxY();
        if (name != "usernameTextField" && name != "passwordTextField") {
            EXPECT_LE(frame.maxY(), SignUpTop) << name;
        }
    }
}

// The first Register tap records one animation: a 0.4-second cross-dissolve that moves the user
// name from 150 to 258 and fades each sign-up field from 0 to 1. The fades share the move's
// animation id, so they run as one.
TEST_F(LoginViewControllerTest, FirstRegisterTapFadesTheSignUpFieldsInAndMovesTheUserNameDown) {
    auto username = field("usernameTextField");
    window()->animationLog().clear();
    driver().tap("Register");

    EXPECT_TRUE(LoginViewController::isRegisterMode());
    EXPECT_EQ(usernameConstant(), SignUpTop);
    EXPECT_EQ(username->frame().minY(), SignUpTop);
    auto move = window()->animationLog().last(*username, "frame");
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(std::get<Rect>(move->from).minY(), LogInTop);
    EXPECT_EQ(std::get<Rect>(move->to).minY(), SignUpTop);
    EXPECT_DOUBLE_EQ(move->duration, 0.4);
    EXPECT_EQ(move->delay, 0);
    EXPECT_EQ(move->options, ui::AnimationOptions::TransitionCrossDissolve);
    for (const auto& name : {"firstNameTextField", "lastNameTextField", "emailField"}) {
        auto fade = window()->animationLog().last(*field(name), "alpha");
        ASSERT_TRUE(fade.has_value()) << name;
        EXPECT_EQ(std::get<double>(fade->from), 0) << name;
        EXPECT_EQ(std::get<double>(fade->to), 1) << name;
        EXPECT_EQ(fade->animation, move->animation) << name;
        EXPECT_FALSE(field(name)->isHidden()) << name;
        EXPECT_EQ(field(name)->alpha(), 1) << name;
    }
}

// The second tap with any one field empty (the others holding text) hides the sign-up fields again and
// sends nothing; the texts stay in their fields.
TEST_F(LoginViewControllerTest, SecondRegisterTapWithAnEmptyFieldHidesTheSignUpFields) {
    // Each pass leaves the log-in form again, so the next pass's first Register tap reveals the
    // fields anew. The field left empty is the only one that differs between passes.
    for (const auto& empty : FieldNames) {
        SCOPED_TRACE(empty);
        driver().tap("Register");
        for (const auto& name : FieldNames)
            fill(name, name == empty ? "" : "x");
        window()->animationLog().clear();
        driver().tap("Register");

        EXPECT_FALSE(LoginViewController::isRegisterMode());
        EXPECT_EQ(usernameConstant(), LogInTop);
        // The reverse animation moves the user name from 258 back to 150 and fades the sign-up
        // fields from 1 to 0. It sends nothing, and the typed texts stay in their fields.
        auto move = window()->animationLog().last(*field("usernameTextField"), "frame");
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(std::get<Rect>(move->from).minY(), SignUpTop);
        EXPECT_EQ(std::get<Rect>(move->to).minY(), LogInTop);
        EXPECT_DOUBLE_EQ(move->duration, 0.4);
        EXPECT_EQ(move->options, ui::AnimationOptions::TransitionCrossDissolve);
        for (const auto& name : {"firstNameTextField", "lastNameTextField", "emailField"}) {
            auto fade = window()->animationLog().last(*field(name), "alpha");
            ASSERT_TRUE(fade.has_value()) << name;
            EXPECT_EQ(std::get<double>(fade->from), 1) << name;
            EXPECT_EQ(std::get<double>(fade->to), 0) << name;
            EXPECT_TRUE(field(name)->isHidden()) << name;
            EXPECT_EQ(field(name)->text(), name == empty ? "" : "x") << name;
        }
        EXPECT_FALSE(driver().hasAlert());
        EXPECT_EQ(backend::User::currentUser(), nullptr);
        EXPECT_NE(screen(), nullptr);
    }
}

// A single space counts as text, so the empty-field check passes and the sign-up is sent. The
// store then refuses a user name made only of spaces with this alert. With the user name set to
// "x", the same form succeeds, and every other field keeps its space.
TEST_F(LoginViewControllerTest, SpacesOnlyCountAsTextAndSendOneSignUpWithEveryKey) {
    driver().tap("Register");
    for (const auto& name : FieldNames)
        fill(name, " ");
    const auto launchTabBar = app.appDelegate()->tabBarController();
    // The screen sends it; the store refuses a user name that is only white space, which would look
    // like another ("" or "  ") wherever it is shown.
    driver().tap("Register");
    ASSERT_TRUE(driver().hasAlert());
    EXPECT_EQ(driver().alertMessage(),
              "A user name cannot begin or end with white space or hold control characters.");
    driver().tapAlertAction("OK");
    EXPECT_EQ(app.appDelegate()->tabBarController(), launchTabBar);
    fill("usernameTextField", "x");
    driver().tap("Register");

    ASSERT_FALSE(driver().hasAlert()) << driver().alertMessage();
    auto tabBar = rootTabBar();
    ASSERT_NE(tabBar, nullptr);
    EXPECT_NE(tabBar, launchTabBar);
    EXPECT_EQ(app.appDelegate()->tabBarController(), tabBar);
    EXPECT_EQ(tabBar->selectedIndex(), 0u);
    EXPECT_EQ(tabBar->messagesController()->mvc()->loadDataCount(), 1u);

    // What the store holds, as a fresh log-in on another phone reads it back.
    app.backend().use(app.backend().makeClient("reader"));
    auto stored = app.backend().logIn("x", " ");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->username(), "x");
    EXPECT_EQ(stored->email(), " ");
    EXPECT_EQ(stored->stringForKey(UserKeys::firstName), " ");
    EXPECT_EQ(stored->stringForKey(UserKeys::lastName), " ");
    EXPECT_EQ(stored->stringListForKey(UserKeys::currentClasses), std::vector<std::string>{});
    EXPECT_EQ(stored->booleanForKey(UserKeys::hasPreviouslyActivated), false);
}

// Sign-up does not read or overwrite the device's stored class list.
TEST_F(LoginViewControllerTest, SignUpLeavesTheLocalClassListAlone) {
    LocalClassList().write({"Chemistry 101", "History 210"});
    fillSignUpForm("boris", "hunter22");
    driver().tap("Register");

    ASSERT_NE(rootTabBar(), nullptr);
    EXPECT_EQ(LocalClassList().read(), (std::vector<std::string>{"Chemistry 101", "History 210"}));
    ASSERT_NE(backend::User::currentUser(), nullptr);
    EXPECT_EQ(backend::User::currentUser()->username(), "boris");
}

TEST_F(LoginViewControllerTest, ATakenUserNameShowsTheRegisteringAlertAndKeepsTheForm) {
    createStudentElsewhere("ana7", "secret");
    fillSignUpForm("ana7", "another");
    driver().tap("Register");

    // The store refuses the taken name. The alert shows the registering title, the store's
    // description and only an OK action, and it carries the accent tint.
    ASSERT_TRUE(driver().hasAlert());
    EXPECT_EQ(driver().alertTitle(), "There was an error registering.");
    EXPECT_EQ(driver().alertMessage(), backend::Error::usernameTaken().localizedDescription());
    EXPECT_EQ(driver().alertActions(), std::vector<std::string>{"OK"});
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(window()->presentedViewControllers().back());
    EXPECT_EQ(alert->view()->tintColor(), graphics::Color::accent());
    driver().tapAlertAction("OK");

    // After OK the sign-up form stays as it was: every field still has its text, the sign-up
    // fields are still visible and nobody is signed in.
    EXPECT_FALSE(driver().hasAlert());
    EXPECT_NE(screen(), nullptr);
    for (const auto& name : FieldNames)
        EXPECT_FALSE(field(name)->text().empty()) << name;
    EXPECT_EQ(visibleOutlets().count("firstNameTextField"), 1u);
    EXPECT_EQ(backend::User::currentUser(), nullptr);
}

// After a failed sign-up the form stays the sign-up form: the next register tap submits again instead
// of revealing the fields a second time, and the user-name field is never moved twice.
TEST_F(LoginViewControllerTest, ARetryAfterAFailedSignUpSubmitsWithoutMovingTheFieldsAgain) {
    // After the failure the screen is still in register mode at 258, so the next Register tap
    // submits directly. No frame animation is recorded for the user-name field.
    createStudentElsewhere("ana7", "secret");
    fillSignUpForm("ana7", "another");
    driver().tap("Register");
    driver().tapAlertAction("OK");
    EXPECT_TRUE(LoginViewController::isRegisterMode());
    EXPECT_EQ(usernameConstant(), SignUpTop);

    fill("usernameTextField", "ana8");
    auto username = field("usernameTextField");
    window()->animationLog().clear();
    driver().tap("Register");

    EXPECT_FALSE(driver().hasAlert());
    ASSERT_NE(rootTabBar(), nullptr);
    EXPECT_EQ(backend::User::currentUser()->username(), "ana8");
    EXPECT_FALSE(window()->animationLog().last(*username, "frame").has_value());
}

TEST_F(LoginViewControllerTest, ARetryWithAFieldEmptiedHidesTheFieldsOnce) {
    createStudentElsewhere("ana7", "secret");
    fillSignUpForm("ana7", "another");
    driver().tap("Register");
    driver().tapAlertAction("OK");

    // Emptying one field makes the next Register tap go back to the log-in form, once. The tap
    // after that reveals the sign-up fields again.
    fill("emailField", "");
    driver().tap("Register");
    EXPECT_EQ(usernameConstant(), LogInTop);
    EXPECT_FALSE(LoginViewController::isRegisterMode());
    EXPECT_EQ(visibleOutlets().count("firstNameTextField"), 0u);

    driver().tap("Register");
    EXPECT_EQ(usernameConstant(), SignUpTop);
    EXPECT_TRUE(LoginViewController::isRegisterMode());
}

// Failures the backend reports without a description, or a sign-up it calls failed without an error,
// still show the alert, with an empty message, and never count as success.
TEST_F(LoginViewControllerTest, OutcomesWithoutAnErrorStillShowTheirAlert) {
    // Each case calls a completion directly with no error. An empty optional error gives an alert
    // with an empty message, and the screen stays with nobody signed in.
    struct Case {
        std::string title;
        std::function<void(LoginViewController&)> finish;
    };
    const std::vector<Case> cases{
        {"There was an error registering.",
         [](LoginViewController& login) {
             login.signUpDidFinish(false, {});
         }},
        {"There was an error logging in.",
         [](LoginViewController& login) {
             login.logInDidFinish(nullptr, {});
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        each.finish(*screen());
        app.device().settle();
        ASSERT_TRUE(driver().hasAlert());
        EXPECT_EQ(driver().alertTitle(), each.title);
        EXPECT_EQ(driver().alertMessage(), "");
        driver().tapAlertAction("OK");
        EXPECT_NE(screen(), nullptr);
        EXPECT_EQ(backend::User::currentUser(), nullptr);
    }
}

TEST_F(LoginViewControllerTest, AWrongPasswordShowsTheLoggingInAlertFromEitherForm) {
    createStudentElsewhere("ana7", "secret");
    // The log-in alert and its message come from Sign In whichever form is showing, and OK leaves
    // the form, and the user-name position of 150 or 258, unchanged.
    for (bool signUpForm : {false, true}) {
        SCOPED_TRACE(signUpForm ? "sign-up form" : "log-in form");
        if (signUpForm)
            driver().tap("Register");
        fill("usernameTextField", "ana7");
        fill("passwordTextField", "wrong");
        driver().tap("Sign In");

        ASSERT_TRUE(driver().hasAlert());
        EXPECT_EQ(driver().alertTitle(), "There was an error logging in.");
        EXPECT_EQ(driver().alertMessage(), backend::Error::invalidCredentials().localizedDescription());
        EXPECT_EQ(driver().alertActions(), std::vector<std::string>{"OK"});
        driver().tapAlertAction("OK");
        EXPECT_NE(screen(), nullptr);
        EXPECT_EQ(LoginViewController::isRegisterMode(), signUpForm);
        EXPECT_EQ(usernameConstant(), signUpForm ? SignUpTop : LogInTop);
    }
}

// A log-in replaces the device's class list with the account's, or makes it absent when the account
// has none, writes the defaults through, and opens a new tab bar on Home with one message load.
TEST_F(LoginViewControllerTest, ALogInTakesTheAccountsClassesAndOpensHome) {
    // Both accounts are created first; one stores two classes and the other stores no class key at
    // all. Each log-in starts from a stale local list. Afterwards the local list equals the
    // account's, so it is nullopt for withoutclasses, and the defaults have been synchronized.
    struct Case {
        std::string username;
        std::optional<std::vector<std::string>> classes;
    };
    const std::vector<Case> cases{{"withclasses", std::vector<std::string>{"Biology 110", "Calculus 2"}},
                                  {"withoutclasses", std::nullopt}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.username);
        std::map<std::string, backend::Value> values;
        if (each.classes)
            values.emplace(UserKeys::currentClasses, *each.classes);
        createStudentElsewhere(each.username, "secret", values);
    }
    for (const auto& each : cases) {
        SCOPED_TRACE(each.username);
        LocalClassList().write({"Left from before"});
        auto synchronized = foundation::UserDefaults::standard().synchronizeCount();
        const auto previousTabBar = app.appDelegate()->tabBarController();
        fill("usernameTextField", each.username);
        fill("passwordTextField", "secret");
        driver().tap("Sign In");

        ASSERT_FALSE(driver().hasAlert()) << driver().alertMessage();
        EXPECT_EQ(LocalClassList().read(), each.classes);
        EXPECT_GT(foundation::UserDefaults::standard().synchronizeCount(), synchronized);
        EXPECT_FALSE(foundation::UserDefaults::standard().hasUnsynchronizedChanges());
        auto tabBar = rootTabBar();
        ASSERT_NE(tabBar, nullptr);
        EXPECT_NE(tabBar, previousTabBar);
        EXPECT_EQ(app.appDelegate()->tabBarController(), tabBar);
        EXPECT_EQ(tabBar->selectedIndex(), 0u);
        EXPECT_EQ(tabBar->messagesController()->mvc()->loadDataCount(), 1u);
        EXPECT_EQ(backend::User::currentUser()->username(), each.username);

        // Log out as the profile screen does: a new sign-in screen first, then the backend.
        window()->setRootViewController(LoginViewController::create());
        backend::User::logOut();
        app.device().settle();
    }
}

// Each new sign-in screen (made by log-out) opens in the log-in form, whatever the previous one showed.
TEST_F(LoginViewControllerTest, ANewSignInScreenAfterLogOutOpensInTheLogInForm) {
    // Logging in from the sign-up form leaves isRegisterMode true. Only the new screen made at
    // log-out resets it, which shows the flag is shared between screens.
    createStudentElsewhere("ana7", "secret");
    driver().tap("Register");
    fill("usernameTextField", "ana7");
    fill("passwordTextField", "secret");
    driver().tap("Sign In");
    ASSERT_NE(rootTabBar(), nullptr);
    EXPECT_TRUE(LoginViewController::isRegisterMode());

    window()->setRootViewController(LoginViewController::create());
    backend::User::logOut();
    app.device().settle();

    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(LoginViewController::isRegisterMode());
    EXPECT_EQ(usernameConstant(), LogInTop);
    EXPECT_EQ(visibleOutlets(), (std::set<std::string>{"usernameTextField", "passwordTextField",
                                                       "signInButton", "registerButton"}));
    driver().tap("Register");
    EXPECT_EQ(usernameConstant(), SignUpTop);
}

// Two log-ins in flight: whichever order they finish in, the successful one's tab bar is the root
// and the failed one shows nothing on a screen that is gone.
TEST_F(LoginViewControllerTest, ACompletionAfterTheRootWasReplacedShowsNoAlert) {
    // Two sign-in actions start before the loop turns: the first with the right password, the
    // second with a wrong one. After settling, the successful one's tab bar is root, and the
    // failing one presents nothing on the detached screen.
    createStudentElsewhere("ana7", "secret");
    foundation::LogCapture log;
    auto login = screen();
    login->usernameTextField()->setText("ana7");
    login->passwordTextField()->setText("secret");
    login->uiSignInAction(nullptr);
    login->passwordTextField()->setText("wrong");
    login->uiSignInAction(nullptr);
    app.device().settle();

    ASSERT_NE(rootTabBar(), nullptr);
    EXPECT_TRUE(window()->presentedViewControllers().empty());

    // The same, in the order that matters, for both completions.
    login->logInDidFinish(nullptr, backend::Error::invalidCredentials());
    login->signUpDidFinish(false, backend::Error::usernameTaken());
    app.device().settle();
    EXPECT_TRUE(window()->presentedViewControllers().empty());
    EXPECT_NE(rootTabBar(), nullptr);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("Attempt to present"), std::string::npos) << line;
}

// Return moves down the fields in screen order; in the password field it closes the keyboard. It
// never submits anything.
// The application's status bar text is white: the screen's top gives it a dark enough ground to be
// read on, in both forms, and the white of "9:41" shows on it.
TEST_F(LoginViewControllerTest, TheStatusBarCanBeReadOnTheScreensTop) {
    for (bool signUpForm : {false, true}) {
        SCOPED_TRACE(signUpForm ? "sign-up form" : "log-in form");
        if (signUpForm)
            driver().tap("Register");
        auto image = screenshot(signUpForm ? "sign-up" : "log-in");
        ASSERT_TRUE(image);
        // Only the top 40 pixel rows, which are 20 points, are scanned. Pure white counts as
        // status-bar text. A pixel whose channels add up to less than 540, a mean below 180,
        // counts as dark ground. For a 750-pixel width, more than 27000 of the 30000 pixels must
        // be ground.
        int white = 0, ground = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < image->pixelWidth(); ++x) {
                auto pixel = image->pixelAt(x, y);
                if (pixel.red == 255 && pixel.green == 255 && pixel.blue == 255)
                    ++white;
                else if (pixel.red + pixel.green + pixel.blue < 3 * 180)
                    ++ground;
            }
        EXPECT_GT(white, 20) << "the status bar's text";
        EXPECT_GT(ground, image->pixelWidth() * 40 * 9 / 10) << "the dark ground behind it";
    }
}

// The keyboard's return key names what it does in the field being edited: the interface file gives the
// user name "next" and the password "done".
TEST_F(LoginViewControllerTest, TheReturnKeyIsTitledForTheFieldBeingEdited) {
    auto keyboard = window()->keyboard();
    // With no field being edited, the key keeps its default title, "return".
    EXPECT_EQ(keyboard->returnKeyTitle(), "return") << "nothing edited";

    driver().tap("#usernameTextField");
    EXPECT_EQ(keyboard->returnKeyTitle(), "Next");
    auto next = screenshot("next");
    driver().tap("#passwordTextField");
    EXPECT_EQ(keyboard->returnKeyTitle(), "Done");
    auto done = screenshot("done");
    ASSERT_TRUE(next && done);

    // The key itself, at the keyboard's bottom right, is drawn differently; the letters are not.
    auto differingPixels = [&](const graphics::Rect& area) {
        int differing = 0;
        for (int y = static_cast<int>(area.minY() * 2); y < area.maxY() * 2; ++y)
            for (int x = static_cast<int>(area.minX() * 2); x < area.maxX() * 2; ++x)
                differing += !(next->pixelAt(x, y) == done->pixelAt(x, y));
        return differing;
    };
    const double keyboardTop = 667 - ui::Keyboard::Height;
    EXPECT_GT(differingPixels({290, keyboardTop + 162, 80, 50}), 20);
    EXPECT_EQ(differingPixels({0, keyboardTop, 375, 150}), 0);
}

TEST_F(LoginViewControllerTest, TheReturnKeyWalksTheFieldsAndClosesTheKeyboardAtTheEnd) {
    struct Case {
        bool signUpForm;
        std::vector<std::string> chain;
    };
    const std::vector<Case> cases{
        {false, {"usernameTextField", "passwordTextField"}},
        {true, FieldNames},
    };
    // In each form the return key moves focus down the chain. After the last field nothing is
    // first responder and the keyboard is closed. Each field keeps its "x", no alert appears and
    // the mode does not change.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.signUpForm ? "sign-up form" : "log-in form");
        if (each.signUpForm)
            driver().tap("Register");
        driver().tap("#" + each.chain.front());
        for (std::size_t i = 0; i < each.chain.size(); ++i) {
            EXPECT_EQ(window()->firstResponder(), field(each.chain[i])) << each.chain[i];
            driver().clear();
            driver().type("x");
            driver().pressReturn();
        }
        EXPECT_EQ(window()->firstResponder(), nullptr);
        EXPECT_FALSE(window()->keyboard()->isShown());
        for (const auto& name : each.chain)
            EXPECT_EQ(field(name)->text(), "x") << name;
        EXPECT_FALSE(driver().hasAlert());
        EXPECT_NE(screen(), nullptr);
        EXPECT_EQ(LoginViewController::isRegisterMode(), each.signUpForm);
    }
}

// The password goes only to the field and the store's hash: no log line, no file of the device and no
// store file holds it in clear, and the screen's description shows dots.
TEST_F(LoginViewControllerTest, ThePasswordIsNeitherLoggedNorKept) {
    // An unusual password lets a plain substring search find any copy of it. The screen
    // description is checked before submitting. Then a sign-up, a log-out and a log-in run, and
    // the defaults are synchronized, before the log lines and every file under the backend's
    // folder are searched.
    const std::string password = "Zq8-unusual-passphrase";
    foundation::LogCapture log;
    fillSignUpForm("ana7", password);
    EXPECT_EQ(driver().describeScreen().find(password), std::string::npos);
    driver().tap("Register");
    ASSERT_NE(rootTabBar(), nullptr);

    window()->setRootViewController(LoginViewController::create());
    backend::User::logOut();
    app.device().settle();
    fill("usernameTextField", "ana7");
    fill("passwordTextField", password);
    driver().tap("Sign In");
    ASSERT_NE(rootTabBar(), nullptr);
    foundation::UserDefaults::standard().synchronize();

    for (const auto& line : log.lines())
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app.backend().folder())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(fileContents(entry.path()).find(password), std::string::npos) << entry.path();
        }
    }
}

} // namespace
