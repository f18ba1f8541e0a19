#pragma once

#include <string>

namespace backend {

// What went wrong with a backend request, with a description fit to show a user in an alert.
class Error {
public:
    enum class Code {
        InvalidConfiguration, // identifier or client key of the wrong form, or no store configured
        UnregisteredApplication,
        StoreUnreachable,
        InvalidCredentials,
        UsernameTaken,
        MissingField,
        NotSignedIn,
        InvalidSession,
        AccessDenied,
        SaveRefused,
        FindFailed,
        FileTooLarge,
        FileNotFound,
        FileFetchFailed,
        InvalidValue,
        InvalidQuery,
    };

    Error(Code code, std::string description) : m_code(code), m_description(std::move(description)) {}

    Code code() const { return m_code; }
    const std::string& localizedDescription() const { return m_description; }

    static Error invalidConfiguration();
    static Error notConfigured();
    static Error unregisteredApplication();
    static Error storeUnreachable();
    static Error invalidCredentials();
    static Error usernameTaken();
    static Error missingField(const std::string& field);
    static Error notSignedIn();
    static Error invalidSession();
    static Error accessDenied();
    static Error saveRefused();
    static Error findFailed();
    static Error fileTooLarge();
    // The files of one save together.
    static Error filesTooLarge();
    static Error fileNotFound();
    static Error fileFetchFailed();
    static Error invalidValue(const std::string& why);
    static Error invalidQuery(const std::string& why);

private:
    Code m_code;
    std::string m_description;
};

} // namespace backend
