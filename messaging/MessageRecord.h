#pragma once

#include <functional>
#include <memory>
#include <string>

namespace backend {
class Query;
}
class User;

// The backend "Message" record: one per sent message, created once and never changed. Its keys, the
// two queries that read it and the one save that writes it live here, so every screen writes and
// reads the same record.
class MessageRecord {
public:
    static constexpr char ClassName[] = "Message";
    static constexpr char TextKey[] = "text";
    // User names: the two students are identified by them.
    static constexpr char SenderKey[] = "sender";
    static constexpr char RecipientKey[] = "recipient";
    // References to the two user records; "receivingUser" is absent when the look-up found nobody.
    static constexpr char SendingUserKey[] = "sendingUser";
    static constexpr char ReceivingUserKey[] = "receivingUser";
    static constexpr char CreatedAtKey[] = "createdAt";

    // Told on the main loop, never inside save(), whether the record was stored.
    using SaveCompletion = std::function<void(bool saved)>;

    // Every message the student sent or received, oldest first.
    static std::shared_ptr<backend::Query> allMessagesQuery(const std::string& username);
    // The messages between the two students, either way, oldest first.
    static std::shared_ptr<backend::Query> conversationQuery(const std::string& username,
                                                             const std::string& partnerUsername);

    // Saves the current user's message to the partner (by the partner's user name): looks the partner's
    // user record up first (a blocking read), then saves in the background and logs "Message saved: TEXT"
    // or the error's description. Without a current user nothing is saved and the completion hears
    // false. Returns the id the record is stored under (empty when nothing is saved), so that a thread
    // loaded later can recognise the message.
    static std::string save(const std::string& text, const std::shared_ptr<User>& partner,
                            SaveCompletion completion = {});
};
