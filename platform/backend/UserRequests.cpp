/*
 * Sends sign-up and log-in requests, and on success makes the returned session's user the client's
 * current user. Both first check the client's configuration and report any problem through
 * BackgroundRequest::later. Otherwise a work lambda calls the store and a done lambda applies its
 * result. Sign-up snapshots only the user itself with SaveEntryBuilder, so its password and any
 * new files travel in that one request.
 */
#include "backend/UserRequests.h"

#include "backend/BackgroundRequest.h"
#include "backend/Client.h"
#include "backend/File.h"
#include "backend/Result.h"
#include "backend/SaveEntryBuilder.h"
#include "backend/ValueCoder.h"
#include "backend/store/Store.h"

namespace backend {

// The checks run in order, so a configuration error hides missing fields. A user name that is
// absent counts as missing, and so does one that is empty.
static std::optional<Error> signUpProblem(const Client& client, const User& user) {
    if (auto problem = client.configurationError())
        return problem;
    if (user.username().value_or("").empty())
        return Error::missingField("user name");
    // Requires a password set since the last save, not just one set at some earlier time.
    if (!user.isDirtyForKey(User::PasswordKey))
        return Error::missingField("password");
    return std::nullopt;
}

void UserRequests::signUp(const std::shared_ptr<User>& user, User::SignUpCompletion completion) {
    auto client = Client::sharedPointer();
    if (auto problem = signUpProblem(*client, *user)) {
        BackgroundRequest::later([problem, completion = std::move(completion)] {
            if (completion)
                completion(false, problem);
        });
        return;
    }
    auto builder = std::make_shared<SaveEntryBuilder>();
    // Only the user is added; objects it refers to are not collected as a save would collect them.
    // Its single entry is the one entries.front() reads below.
    builder->add(user);
    std::function<Result<store::Session>()> work = [store = client->store(),
                                                    credentials = client->credentials(), builder] {
        auto& request = builder->request();
        return store->signUp(credentials, request.entries.front(), request.files);
    };
    std::function<void(Result<store::Session>)> done =
        [builder, client, user, completion = std::move(completion)](Result<store::Session> result) {
            if (!result.ok()) {
                if (completion)
                    completion(false, result.error());
                return;
            }
            auto& session = result.value();
            // The snapshot's versions let didSave drop the password only if it was not set again
            // while the request ran.
            user->didSave(session.user.objectId, Date(session.user.createdAt), Date(session.user.updatedAt),
                          builder->snapshots().front().versions);
            // The store keeps the name in its composed form, which may not be the bytes sent; messages
            // and look-ups must use the stored one.
            if (auto stored = ValueCoder::makeObject(session.user)->objectForKey(User::UsernameKey);
                stored && stored->isText())
                user->applyStoredValue(User::UsernameKey, std::move(*stored));
            for (auto& file : builder->newFiles())
                file->didStore();
            // Runs after didSave, so the user already has its objectId and dates when it becomes
            // current.
            client->becomeCurrentUser(user, session.token);
            if (completion)
                completion(true, std::nullopt);
        };
    BackgroundRequest::run(std::move(work), std::move(done));
}

void UserRequests::logIn(const std::string& username, const std::string& password,
                         User::LogInCompletion completion) {
    auto client = Client::sharedPointer();
    if (auto problem = client->configurationError()) {
        BackgroundRequest::later([problem, completion = std::move(completion)] {
            if (completion)
                completion(nullptr, problem);
        });
        return;
    }
    std::function<Result<store::Session>()> work = [store = client->store(),
                                                    credentials = client->credentials(), username, password] {
        return store->logIn(credentials, username, password);
    };
    std::function<void(Result<store::Session>)> done =
        [client, completion = std::move(completion)](Result<store::Session> result) {
            if (!result.ok()) {
                if (completion)
                    completion(nullptr, result.error());
                return;
            }
            // The session's record becomes an object and is cast back to User; the completion
            // receives the same pointer that became current.
            auto user = std::dynamic_pointer_cast<User>(ValueCoder::makeObject(result.value().user));
            client->becomeCurrentUser(user, result.value().token);
            if (completion)
                completion(user, std::nullopt);
        };
    BackgroundRequest::run(std::move(work), std::move(done));
}

} // namespace backend
