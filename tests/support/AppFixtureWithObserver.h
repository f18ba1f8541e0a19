#pragma once

#include "support/AppFixture.h"

#include "backend/Value.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace backend {
class Client;
}

// The application on a simulated phone with one student to sign up on it, and an observer: a second
// student on the same store, signed in on a device of its own, through whom tests read what the
// student's record holds as another phone would. Everything is undone with the fixture.
class AppFixtureWithObserver {
public:
    AppFixtureWithObserver(std::string student, std::string password);
    ~AppFixtureWithObserver();
    AppFixtureWithObserver(const AppFixtureWithObserver&) = delete;
    AppFixtureWithObserver& operator=(const AppFixtureWithObserver&) = delete;

    AppFixture& app() { return m_app; }
    const AppFixture& app() const { return m_app; }

    // The device's local class list ("Classes"), written through to its file.
    void setLocalClasses(const std::vector<std::string>& titles);
    // Signs the student up with these keys and keeps the session on the device, as the next run of the
    // program finds it.
    void signUpStudent(const std::map<std::string, backend::Value>& values);
    // The student's record as the store holds it (values by key), read by the observer.
    nlohmann::json stored() const;

private:
    AppFixture m_app;
    std::string m_student;
    std::string m_password;
    std::shared_ptr<backend::Client> m_observer;
};
