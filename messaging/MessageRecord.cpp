/*
 * Builds the backend queries over Message records and writes new records. Both queries combine two
 * equality subqueries with OR and sort the result ascending by creation time. save reads the
 * signed-in user, looks up the recipient's user record, fills the record's keys and starts a
 * background save. It returns the id reserved before that save, so a thread loaded later can be
 * matched against messages sent here.
 */
#include "messaging/MessageRecord.h"

#include "backend/Error.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "model/User.h"
#include "model/UserRecord.h"

namespace {

// Every pair adds one equality condition, and all conditions of one call apply together: {{sender,
// a}, {recipient, b}} matches only a's messages to b.
std::shared_ptr<backend::Query>
messagesWhere(std::initializer_list<std::pair<const char*, std::string>> conditions) {
    auto query = backend::Query::create(MessageRecord::ClassName);
    for (const auto& [key, value] : conditions)
        query->whereKeyEqualTo(key, value);
    return query;
}

std::shared_ptr<backend::Query> oldestFirst(const std::shared_ptr<backend::Query>& first,
                                            const std::shared_ptr<backend::Query>& second) {
    auto query = backend::Query::orQueryWithSubqueries({first, second});
    // The order is set on the combined query, so messages from both subqueries come back as one
    // sequence by creation time.
    query->orderByAscending(MessageRecord::CreatedAtKey);
    return query;
}

} // namespace

std::shared_ptr<backend::Query> MessageRecord::allMessagesQuery(const std::string& username) {
    // Sent or received: the student appears as sender in one half and as recipient in the other.
    return oldestFirst(messagesWhere({{SenderKey, username}}), messagesWhere({{RecipientKey, username}}));
}

std::shared_ptr<backend::Query> MessageRecord::conversationQuery(const std::string& username,
                                                                 const std::string& partnerUsername) {
    // One subquery for each direction between the two students.
    return oldestFirst(messagesWhere({{SenderKey, username}, {RecipientKey, partnerUsername}}),
                       messagesWhere({{SenderKey, partnerUsername}, {RecipientKey, username}}));
}

std::string MessageRecord::save(const std::string& text, const std::shared_ptr<User>& partner,
                                SaveCompletion completion) {
    auto currentUser = backend::User::currentUser();
    auto senderName = currentUser ? currentUser->username() : std::nullopt;
    // The completion is posted to the main loop instead of being called here, so it never runs
    // inside save(). The empty id returned tells the caller that nothing was stored.
    if (!senderName) {
        foundation::Log::format("%@", backend::Error::notSignedIn().localizedDescription());
        foundation::RunLoop::main().post([completion = std::move(completion)] {
            if (completion)
                completion(false);
        });
        return "";
    }
    std::string recipientName = partner ? partner->username() : std::string();
    auto recipient = UserRecord::lookUp(recipientName);

    auto record = backend::Object::create(ClassName);
    record->setObjectForKey(text, TextKey);
    record->setObjectForKey(*senderName, SenderKey);
    record->setObjectForKey(recipientName, RecipientKey);
    record->setObjectForKey(currentUser, SendingUserKey);
    if (recipient)
        record->setObjectForKey(recipient, ReceivingUserKey);
    // The id is taken before the save starts, so it is returned at once while the save is still in
    // flight.
    std::string recordId = record->reservedObjectId();
    // The completion keeps only the text: whoever sent the message may be gone by then.
    record->saveInBackground(
        [text, completion = std::move(completion)](bool succeeded, std::optional<backend::Error> error) {
            if (succeeded)
                foundation::Log::format("Message saved: %@", text);
            else
                foundation::Log::format("%@", error ? error->localizedDescription() : std::string());
            if (completion)
                completion(succeeded);
        });
    return recordId;
}
