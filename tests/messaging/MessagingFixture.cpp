/*
 * Gives tests one app whose backend plays several students, each with a client created on first
 * use. Each helper that acts as a student puts that student's client in use and then restores
 * whichever client was in use before. addStudent must run before a student can send messages or
 * set a picture; signUpMe signs the device's own student just once. launch starts the app on a
 * fresh client for that student. The remaining methods reach the Messages tab through the app
 * delegate, and rows() and bubbles() turn what it shows into plain strings.
 */
#include "MessagingFixture.h"

#include "messaging/ConversationViewController.h"
#include "messaging/MessageRecord.h"
#include "messaging/MessageTableViewCell.h"
#include "messaging/MessagesViewController.h"
#include "model/Message.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "shell/AppDelegate.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvTabBarController.h"

#include "backend/Client.h"
#include "backend/File.h"
#include "backend/User.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <stdexcept>

MessagingFixture::MessagingFixture() {
    // The client installed from the start keeps the application's own device folder.
    m_clients[Me] = m_app.backend().client();
}
MessagingFixture::~MessagingFixture() = default;

std::shared_ptr<backend::Client> MessagingFixture::client(const std::string& username) {
    // The reference into the map lets a newly made client be stored, so later calls for the same
    // username get the same client.
    auto& client = m_clients[username];
    if (!client)
        client = m_app.backend().makeClient(username);
    return client;
}

void MessagingFixture::addStudent(const std::string& username, const std::string& firstName,
                                  const std::map<std::string, backend::Value>& values) {
    auto& backend = m_app.backend();
    auto previous = backend::Client::sharedPointer();
    backend.use(client(username));
    auto all = values;
    // emplace leaves existing keys alone, so a first or last name passed in values wins over
    // firstName and the fixed last name.
    all.emplace(UserKeys::firstName, firstName);
    all.emplace(UserKeys::lastName, "Kovac");
    auto user = backend.signUp(username, "secret", all);
    // The previous client is restored before any throw, so a failed sign-up leaves the client in
    // use unchanged.
    backend.use(previous);
    if (!user)
        throw std::runtime_error("the student " + username + " could not sign up");
}

void MessagingFixture::message(const std::string& from, const std::string& to, const std::string& text) {
    // The device's student is signed up on demand before sending as Me.
    if (from == Me)
        signUpMe();
    auto& backend = m_app.backend();
    auto previous = backend::Client::sharedPointer();
    backend.use(client(from));
    bool saved = false;
    // The recipient is only a username, so sending to someone without an account still saves.
    auto recipient = User::create();
    recipient->setUsername(to);
    MessageRecord::save(text, recipient, [&](bool ok) { saved = ok; });
    // The completion is deferred, so saved is only meaningful after settling.
    settle();
    backend.use(previous);
    if (!saved)
        throw std::runtime_error("the message \"" + text + "\" was not saved");
}

void MessagingFixture::setPicture(const std::string& username, const std::vector<std::uint8_t>& data) {
    auto& backend = m_app.backend();
    auto previous = backend::Client::sharedPointer();
    backend.use(client(username));
    // The student must already be signed in on their client, which addStudent arranges.
    auto user = backend::User::currentUser();
    if (!user)
        throw std::runtime_error(username + " is not signed in");
    user->setObjectForKey(backend::File::create(UserKeys::profilePictureFileName, data),
                          UserKeys::profilePicture);
    auto error = backend.save(user);
    backend.use(previous);
    if (error)
        throw std::runtime_error("the picture was not saved: " + error->localizedDescription());
}

void MessagingFixture::signUpMe() {
    // Repeat calls, whether from message() or launch(), do nothing.
    if (m_meSignedUp)
        return;
    auto& backend = m_app.backend();
    auto previous = backend::Client::sharedPointer();
    backend.use(m_clients[Me]);
    if (!backend.signUp(Me, "secret", {{UserKeys::firstName, "Mia"}, {UserKeys::lastName, "Stone"}}))
        throw std::runtime_error("the signed-in student could not sign up");
    backend.use(previous);
    m_meSignedUp = true;
}

void MessagingFixture::launch() {
    signUpMe();
    // The session stays on the device, as the next run of the program finds it.
    auto& backend = m_app.backend();
    // From here on, m_clients[Me] is this new client, so later sends as Me go through it.
    m_clients[Me] = backend.makeClient("device");
    backend.use(m_clients[Me]);
    m_app.launch();
}

std::shared_ptr<MessagesViewController> MessagingFixture::messagesScreen() const {
    // Valid only after launch(), when the app delegate has its tab bar.
    return m_app.appDelegate()->tabBarController()->messagesController()->mvc();
}

std::shared_ptr<ui::NavigationController> MessagingFixture::messagesShell() const {
    return m_app.appDelegate()->tabBarController()->messagesController();
}

std::shared_ptr<ui::NavigationController> MessagingFixture::homeShell() const {
    auto tabBar = m_app.appDelegate()->tabBarController();
    // Null when the first tab is not a navigation controller.
    return std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers().at(0));
}

std::shared_ptr<ConversationViewController> MessagingFixture::topConversation() const {
    // Null when the top screen is not a conversation.
    return std::dynamic_pointer_cast<ConversationViewController>(messagesShell()->topViewController());
}

std::shared_ptr<User> MessagingFixture::partner(const std::string& username, const std::string& name,
                                                const std::vector<std::string>& sharedClasses) {
    auto user = User::create();
    user->setUsername(username);
    user->setName(name);
    user->setSharedClasses(sharedClasses);
    return user;
}

std::vector<std::string> MessagingFixture::rows() {
    auto screen = messagesScreen();
    auto table = screen->tableView();
    std::vector<std::string> shown;
    // Cells come from the screen's data-source method rather than from the table, so rows outside
    // the visible area are read too.
    for (std::size_t row = 0; row < table->numberOfRowsInSection(0); ++row) {
        auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(
            screen->tableViewCellForRowAtIndexPath(table, {row, 0}));
        if (!cell)
            throw std::runtime_error("a row is not a MessageTableViewCell");
        shown.push_back(cell->userLabel()->text() + " | " + cell->sharedClassesLabel()->text() + " | " +
                        cell->messageLabel()->text());
    }
    return shown;
}

std::vector<std::string> MessagingFixture::bubbles(const ConversationViewController& screen) {
    std::vector<std::string> texts;
    for (const auto& message : screen.currentConversation())
        texts.push_back((message->sender() ? "" : "me: ") + message->message());
    return texts;
}
