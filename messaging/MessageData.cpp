#include "messaging/MessageData.h"

#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "messaging/MessageRecord.h"
#include "model/Message.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"

#include <algorithm>
#include <cmath>

namespace {

// A coordinate of a partner's record: a finite number within its range, else 0.
double coordinate(const backend::Object& record, const std::string& key, double limit) {
    auto value = record.numberForKey(key);
    if (!value || !std::isfinite(*value) || std::abs(*value) > limit)
        return 0;
    return *value;
}

} // namespace

std::shared_ptr<MessageData> MessageData::create(LoadCompletion completion) {
    std::shared_ptr<MessageData> data(new MessageData());
    data->startLoad(std::move(completion));
    return data;
}

void MessageData::startLoad(LoadCompletion completion) {
    auto currentUser = backend::User::currentUser();
    auto username = currentUser ? currentUser->username() : std::nullopt;
    if (!username) {
        // Nobody to load for: the store stays empty, and whoever waits still hears that it is done.
        m_loaded = true;
        foundation::RunLoop::main().post([completion = std::move(completion)] {
            if (completion)
                completion();
        });
        return;
    }
    auto query = MessageRecord::allMessagesQuery(*username);
    foundation::Log::format("Searching for all messages to/from %@ ", *username);
    auto self = sharedAs<MessageData>();
    query->findObjectsInBackground(
        [self, currentUser, completion = std::move(completion)](
            std::optional<backend::Query::Objects> records, std::optional<backend::Error>) {
            // The user name is read again now: it is the one the answer is about.
            self->answerDidArrive(records.value_or(backend::Query::Objects{}),
                                  currentUser->username().value_or(""));
            if (completion)
                completion();
        });
}

void MessageData::answerDidArrive(const std::vector<std::shared_ptr<backend::Object>>& records,
                                  const std::string& currentUsername) {
    foundation::Log::format("Query resulting in %lu results", records.size());
    m_loaded = true;

    // Partners listed before the answer (a conversation that began meanwhile) keep their place and
    // their record; the loaded messages go before the ones already filed.
    std::map<std::string, std::shared_ptr<User>> userCache;
    for (const auto& user : m_contactedUsers) {
        if (user)
            userCache.emplace(user->username(), user);
    }
    Thread built;
    for (const auto& record : records) {
        if (!record)
            continue;
        auto sender = record->stringForKey(MessageRecord::SenderKey);
        auto recipient = record->stringForKey(MessageRecord::RecipientKey);
        if (!sender || !recipient)
            continue;
        const std::string& partnerName = *sender == currentUsername ? *recipient : *sender;
        auto partner = partnerNamed(partnerName, userCache);
        built.push_back(Message::createWithUserMessage(
            partner, record->stringForKey(MessageRecord::TextKey).value_or("")));
    }

    Conversations filedBefore;
    filedBefore.swap(m_conversations);
    updateDict(built);
    for (auto& [username, thread] : filedBefore) {
        auto& merged = m_conversations[username];
        merged.insert(merged.end(), thread.begin(), thread.end());
    }
}

std::shared_ptr<User> MessageData::partnerNamed(const std::string& username,
                                                std::map<std::string, std::shared_ptr<User>>& userCache) {
    if (auto cached = userCache.find(username); cached != userCache.end())
        return cached->second;
    ++m_lookUpCount;
    auto record = UserRecord::lookUp(username);
    std::shared_ptr<User> partner;
    if (record) {
        partner =
            User::createWithNameUsernameStatusesLocationNameLatitudeLongitudeImageNameContactedSharedClasses(
                UserRecord::text(*record, UserKeys::firstName), UserRecord::text(*record, UserKeys::username),
                {}, UserRecord::text(*record, UserKeys::locationName),
                coordinate(*record, UserKeys::latitude, 90), coordinate(*record, UserKeys::longitude, 180),
                "", true, {});
    } else {
        // The account is gone or the read failed: the partner is still known by the user name the
        // messages give, so their messages are filed and listed all the same.
        partner =
            User::createWithNameUsernameStatusesLocationNameLatitudeLongitudeImageNameContactedSharedClasses(
                "", username, {}, "", 0, 0, "", true, {});
    }
    userCache.emplace(username, partner);
    m_contactedUsers.push_back(partner);
    return partner;
}

void MessageData::updateDict(const std::vector<std::shared_ptr<Message>>& messages) {
    for (const auto& message : messages) {
        if (!message || !message->sender())
            continue;
        m_conversations[message->sender()->username()].push_back(message);
    }
}
