/*
 * Builds each kind of backend error as a code paired with a fixed description that can be shown to
 * a user as it stands. Some kinds share a code and differ only in wording, so callers that branch
 * on code() treat them alike. A few factories take caller text that becomes all or part of the
 * description.
 */
#include "backend/Error.h"

namespace backend {

Error Error::invalidConfiguration() {
    return {
        Code::InvalidConfiguration,
        "The backend application identifier or client key is not valid: each must be 40 letters and digits."};
}

// Shares InvalidConfiguration with invalidConfiguration(), so only the description tells a missing
// store from a malformed identifier or key.
Error Error::notConfigured() {
    return {Code::InvalidConfiguration, "The backend is not configured."};
}

Error Error::unregisteredApplication() {
    return {Code::UnregisteredApplication,
            "The backend application identifier and client key are not registered with the store."};
}

Error Error::storeUnreachable() {
    return {Code::StoreUnreachable, "The store could not be reached."};
}

Error Error::invalidCredentials() {
    return {Code::InvalidCredentials, "Invalid username/password."};
}

Error Error::usernameTaken() {
    return {Code::UsernameTaken, "Account already exists for this username."};
}

// The field name goes into the sentence as given, so missingField("username") reads "A username is
// required."
Error Error::missingField(const std::string& field) {
    return {Code::MissingField, "A " + field + " is required."};
}

Error Error::notSignedIn() {
    return {Code::NotSignedIn, "Nobody is signed in."};
}

Error Error::invalidSession() {
    return {Code::InvalidSession, "The session has ended. Please log in again."};
}

Error Error::accessDenied() {
    return {Code::AccessDenied, "You are not allowed to do that."};
}

Error Error::saveRefused() {
    return {Code::SaveRefused, "The store refused to save the record."};
}

Error Error::findFailed() {
    return {Code::FindFailed, "The search could not be completed."};
}

// The byte count in the text equals File::MaximumSize.
Error Error::fileTooLarge() {
    return {Code::FileTooLarge, "The file is larger than 10,485,760 bytes."};
}

// Shares FileTooLarge with fileTooLarge(); only the wording says that the limit was passed by the
// files of one save together.
Error Error::filesTooLarge() {
    return {Code::FileTooLarge, "The files of one save together hold more than 10,485,760 bytes."};
}

Error Error::fileNotFound() {
    return {Code::FileNotFound, "The file could not be found."};
}

Error Error::fileFetchFailed() {
    return {Code::FileFetchFailed, "The file could not be fetched."};
}

// The caller's explanation is the whole description, so it has to be fit to show a user.
Error Error::invalidValue(const std::string& why) {
    return {Code::InvalidValue, why};
}

Error Error::invalidQuery(const std::string& why) {
    return {Code::InvalidQuery, why};
}

} // namespace backend
