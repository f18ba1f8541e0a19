/*
 * Sets up an observer next to the application fixture: a second client on the same store, with its
 * own device folder, signed up as "observer" and kept signed in. The student is signed up later,
 * on the device's client, and stored() reads the student's record back through the observer's
 * store and credentials.
 */
#include "support/AppFixtureWithObserver.h"

#include "backend/Client.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "model/LocalClassList.h"

#include <stdexcept>
#include <utility>

AppFixtureWithObserver::AppFixtureWithObserver(std::string student, std::string password)
    : m_student(std::move(student)), m_password(std::move(password)) {
    // The observer signs up first, on its own device folder, and stays signed in there.
    auto& backend = m_app.backend();
    // signUp works on the installed client, so the device's client is kept here and put back once
    // the observer has signed up.
    auto deviceClient = backend.client();
    m_observer = backend.makeClient("observer");
    backend.use(m_observer);
    if (!backend.signUp("observer"))
        throw std::runtime_error("the observer could not sign up");
    backend.use(deviceClient);
}

AppFixtureWithObserver::~AppFixtureWithObserver() = default;

void AppFixtureWithObserver::setLocalClasses(const std::vector<std::string>& titles) {
    LocalClassList classes;
    // The titles are written and then synchronized, so the list's file holds them before the
    // application launches.
    classes.write(titles);
    classes.synchronize();
}

void AppFixtureWithObserver::signUpStudent(const std::map<std::string, backend::Value>& values) {
    auto& backend = m_app.backend();
    if (!backend.signUp(m_student, m_password, values))
        throw std::runtime_error("the student could not sign up");
    // A fresh client on the same "device" folder, as the next run of the program finds it.
    backend.use(backend.makeClient("device"));
}

nlohmann::json AppFixtureWithObserver::stored() const {
    backend::store::QueryDescription query;
    query.className = backend::User::ClassName;
    query.groups = {{{backend::User::UsernameKey, m_student}}};
    // The store is searched directly with the observer's credentials, not through the installed
    // client.
    auto found = m_observer->store()->find(m_observer->credentials(), query, 0, 10);
    // Exactly one record must match the student's username; none or several throws.
    if (!found || found.value().size() != 1)
        throw std::runtime_error("the student's record cannot be read");
    return found.value().front().values();
}
