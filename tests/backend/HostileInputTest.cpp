/*
 * Checks that the backend refuses malformed input and keeps going. The cases are text that is not
 * UTF-8, non-finite numbers, user names with edge white space, control, invisible or separator
 * characters, names over 128 bytes, oversized e-mail addresses, and files of one save whose total
 * passes the limit. Each refusal is checked by its error code or message and by what stays
 * unchanged: the signed-in user, the session file and the store's records. Later tests check that
 * names are stored in composed form, so that different typings of an accent reach one account. An
 * account whose name was written decomposed straight into the SQLite file must still log in.
 */
#include "BackendFixture.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/SessionFile.h"
#include "backend/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sqlite3.h>

using backend::Error;
using backend::File;
using backend::Object;
using backend::Query;
using backend::User;

namespace {

// 0xFF and 0xFE never occur in valid UTF-8.
const std::string NotUtf8 = "\xff\xfe";

// Lists every Note's text as the client's find sees it, with "?" for a note without text; it is
// empty when find fails.
std::vector<std::string> notesInStore(BackendFixture& backend) {
    std::vector<std::string> texts;
    if (auto found = backend.find(Query::create("Note"))) {
        for (auto& note : *found)
            texts.push_back(note->stringForKey("text").value_or("?"));
    }
    return texts;
}

} // namespace

TEST(BackendHostileInput, TextThatIsNotUtf8IsRefusedAndTheProgramGoesOn) {
    BackendFixture backend;

    // Sign-up with such a name or value: refused, nobody signed in, nothing written on the device.
    EXPECT_EQ(backend.signUp("ada" + NotUtf8), nullptr);
    // lastError holds the error of the most recent failed fixture call.
    EXPECT_EQ(backend.lastError()->code(), Error::Code::InvalidValue);
    EXPECT_EQ(backend.signUp("ada", "secret", {{"firstName", NotUtf8}}), nullptr);
    EXPECT_EQ(backend.lastError()->localizedDescription(),
              "The value of \"firstName\" is not valid UTF-8 text.");
    EXPECT_EQ(User::currentUser(), nullptr);
    // A refused sign-up must leave no session file on the device.
    EXPECT_FALSE(std::filesystem::exists(backend::SessionFile::pathIn(backend.deviceFolder())));
    EXPECT_EQ(backend.logIn("ada" + NotUtf8), nullptr);
    // A name that cannot exist gives the same message as wrong credentials.
    EXPECT_EQ(backend.lastError()->localizedDescription(), "Invalid username/password.");

    // Set on the signed-in user: kept locally, the session file keeps its last good state, the save
    // fails with an error and stores nothing.
    auto ada = backend.signUp("ada", "secret", {{"firstName", "Ada"}});
    ASSERT_TRUE(ada);
    // The invalid text is accepted locally; the check happens when saving.
    EXPECT_TRUE(ada->setObjectForKey(NotUtf8, "firstName"));
    ada->setObjectForKey(std::vector<std::string>{"MATH 1", NotUtf8}, "currentClasses");
    // The whole user save is refused, including the valid list entry "MATH 1".
    auto error = backend.save(ada);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::InvalidValue);
    // The key stays dirty, so the local change is not dropped by the failed save.
    EXPECT_TRUE(ada->isDirtyForKey("firstName"));
    auto note = Object::create("Note");
    note->setObjectForKey("fine", "text");
    note->setObjectForKey(NotUtf8, "title");
    // One invalid key refuses the whole note, and its valid "text" is not stored either.
    EXPECT_TRUE(backend.save(note));
    EXPECT_TRUE(notesInStore(backend).empty());

    // The next launch still has Ada, as last saved.
    backend.use(backend.makeClient("device"));
    // A new client in the same device folder restores the user from the session file, which still
    // holds the last successful save.
    auto restored = User::currentUser();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->stringForKey("firstName"), "Ada");
    User::logOut();
    auto again = backend.logIn("ada");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->stringForKey("firstName"), "Ada");
    // currentClasses was never stored, so the store's copy has no such key.
    EXPECT_FALSE(again->objectForKey("currentClasses"));
}

TEST(BackendHostileInput, NumbersThatAreNotFiniteAreRefused) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    // NaN and both infinities; each is tried as a plain value, inside a list and as a Date.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double number : cases) {
        SCOPED_TRACE(number);
        auto note = Object::create("Note");
        note->setObjectForKey(number, "count");
        auto error = backend.save(note);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(), "The value of \"count\" is not a finite number.");
        auto inList = Object::create("Note");
        inList->setObjectForKey(std::vector<backend::Value>{1.0, number}, "counts");
        EXPECT_EQ(backend.save(inList)->code(), Error::Code::InvalidValue);
        auto asDate = Object::create("Note");
        asDate->setObjectForKey(backend::Date(number), "when");
        EXPECT_EQ(backend.save(asDate)->code(), Error::Code::InvalidValue);
    }
    EXPECT_TRUE(notesInStore(backend).empty());
    // The largest finite double is a valid number and must be stored.
    auto largest = Object::create("Note");
    largest->setObjectForKey(std::numeric_limits<double>::max(), "count");
    largest->setObjectForKey("largest", "text");
    EXPECT_FALSE(backend.save(largest));
    EXPECT_EQ(notesInStore(backend), std::vector<std::string>{"largest"});
}

TEST(BackendHostileInput, UserNamesThatLookLikeAnotherAreRefused) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    User::logOut();
    // The NUL case is built with an explicit length so the NUL is kept. The split literals stop a
    // \x escape from also taking the hex digits "d" and "a". The cases cover edge spaces, tab,
    // newline, DEL, ESC, U+0085, a leading no-break space and a trailing em space.
    const std::string cases[] = {std::string("ada\0", 4),
                                 "ada ",
                                 " ada",
                                 "ada\t",
                                 "ada\n",
                                 "a\x7f"
                                 "da",
                                 "a\x1b"
                                 "da",
                                 "ada\xc2\x85",
                                 "\xc2\xa0"
                                 "ada",
                                 "ada\xe2\x80\x83"};
    for (auto& name : cases) {
        SCOPED_TRACE(::testing::PrintToString(name));
        EXPECT_EQ(backend.signUp(name), nullptr);
        EXPECT_EQ(backend.lastError()->localizedDescription(),
                  "A user name cannot begin or end with white space or hold control characters.");
    }
    // Inner spaces and letters of any script are fine.
    EXPECT_TRUE(backend.signUp("ada lovelace"));
    User::logOut();
    // Letters outside ASCII are allowed.
    EXPECT_TRUE(backend.signUp("Ådå"));
}

TEST(BackendHostileInput, TheFilesOfOneSaveTogetherHoldAtMostTheLimit) {
    BackendFixture backend;
    auto ada = backend.signUp("ada");
    ASSERT_TRUE(ada);
    const std::size_t half = File::MaximumSize / 2;
    struct Case {
        std::vector<std::size_t> sizes;
        bool fits;
    };
    // Two halves fit exactly, and one more byte is over. Four files of 3,000,000 bytes are each
    // small enough alone but total 12,000,000, which is over.
    const Case cases[] = {{{half, half}, true},
                          {{half, half + 1}, false},
                          {{3'000'000, 3'000'000, 3'000'000, 3'000'000}, false}};
    int round = 0;
    for (auto& [sizes, fits] : cases) {
        SCOPED_TRACE(round);
        auto record = Object::create("Album");
        std::vector<std::shared_ptr<File>> files;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Each file is filled with its own index byte.
            files.push_back(File::create("image.png", File::Data(sizes[i], static_cast<std::uint8_t>(i))));
            record->setObjectForKey(files.back(), "picture" + std::to_string(i));
        }
        auto error = backend.save(record);
        EXPECT_EQ(!error, fits);
        if (error) {
            EXPECT_EQ(error->localizedDescription(),
                      "The files of one save together hold more than 10,485,760 bytes.");
        }
        // A refused save stores none of its files, not just the one that passes the limit.
        for (auto& file : files)
            EXPECT_EQ(file->isStored(), fits);
        ++round;
    }
}

TEST(BackendHostileInput, UserNamesWithInvisibleCharactersLineBreaksOrOver128BytesAreRefused) {
    BackendFixture backend;
    const std::string invisible = "A user name cannot hold invisible characters.";
    const std::string lineBreak = "A user name cannot hold line or paragraph separators.";
    const std::string tooLong = "A user name can hold at most 128 bytes.";
    const std::pair<std::string, std::string> cases[] = {
        {"\xE2\x80\x8B"
         "ada",
         invisible}, // zero-width space, at either end
        {"ada\xE2\x80\x8B", invisible},
        {"a\xE2\x81\xA0"
         "da",
         invisible}, // word joiner
        {"\xEF\xBB\xBF"
         "ada",
         invisible}, // byte-order mark
        {"a\xC2\xAD"
         "da",
         invisible}, // soft hyphen
        {"a\xCD\x8F"
         "da",
         invisible}, // combining grapheme joiner
        {"\xE2\x80\xAE"
         "ada",
         invisible}, // right-to-left override
        {"a\xE1\xA0\x8E"
         "da",
         invisible},                    // Mongolian vowel separator
        {"ada\xE3\x85\xA4", invisible}, // Hangul filler
        {"ada\xE2\x80\xA8"
         "lovelace",
         lineBreak},
        {"ada\xE2\x80\xA9"
         "lovelace",
         lineBreak},
        {std::string(129, 'a'), tooLong},
        {std::string(1 << 20, 'a'), tooLong},
    };
    // Goes through User's own signUpInBackground so that an e-mail can be set; refused is captured
    // by reference and filled in by settle() before the lambda returns.
    auto signUpError = [&](const std::string& name, const std::string& email) {
        auto user = User::create();
        user->setUsername(name);
        user->setPassword("secret");
        user->setEmail(email);
        std::optional<Error> refused;
        user->signUpInBackground([&](bool, std::optional<Error> error) { refused = error; });
        backend.settle();
        return refused;
    };
    for (auto& [name, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(name.substr(0, 20)));
        auto error = signUpError(name, "someone@example.edu");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), Error::Code::InvalidValue);
        EXPECT_EQ(error->localizedDescription(), expected);
    }
    // 65,537 bytes is one byte over the limit the message names.
    auto error = signUpError("ada", std::string(65'537, 'e'));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "An e-mail address is longer than 65,536 bytes.");
    EXPECT_EQ(User::currentUser(), nullptr);

    // Names of any script, up to 128 bytes, are fine.
    for (std::string name :
         {std::string(128, 'a'), std::string("\xD8\xB9\xD8\xA7\xD8\xA6\xD8\xB4\xD8\xA9")}) {
        SCOPED_TRACE(name);
        // Both exactly 128 bytes of ASCII and a short Arabic name must sign up and log in again.
        EXPECT_TRUE(backend.signUp(name));
        User::logOut();
        EXPECT_TRUE(backend.logIn(name));
        User::logOut();
    }
}

// "josé" typed with "é" as one character or as "e" and a combining accent is one name: the store keeps
// it composed, and the device then holds the name as stored, so its messages name their sender rightly.
TEST(BackendHostileInput, AUserNameIsOneNameHoweverItsAccentsAreTyped) {
    BackendFixture backend;
    // The composed name has U+00E9 as one character.
    const std::string composed = "jos\xC3\xA9";
    // The decomposed name is "e" followed by the combining acute accent U+0301.
    const std::string decomposed = "jose\xCC\x81";
    auto jose = backend.signUp(decomposed);
    ASSERT_TRUE(jose);
    // The user's name is replaced by the stored composed form without marking the user dirty.
    EXPECT_EQ(jose->username(), composed);
    EXPECT_FALSE(jose->isDirty());
    auto message = Object::create("Message");
    message->setObjectForKey("hola", "text");
    message->setObjectForKey(*jose->username(), "sender");
    message->setObjectForKey("ada", "recipient");
    EXPECT_FALSE(backend.save(message));
    backend.use(backend.makeClient("device")); // the next launch remembers the stored name
    // The session file holds the composed name as stored, not the bytes typed at sign-up.
    EXPECT_EQ(User::currentUser()->username(), composed);
    User::logOut();

    // The composed typing collides with the account made from the decomposed one.
    EXPECT_EQ(backend.signUp(composed), nullptr);
    ASSERT_TRUE(backend.lastError());
    EXPECT_EQ(backend.lastError()->localizedDescription(), "Account already exists for this username.");
    for (auto& typed : {composed, decomposed}) {
        SCOPED_TRACE(::testing::PrintToString(typed));
        auto user = backend.logIn(typed);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->objectId(), jose->objectId());
        User::logOut();
    }
    // Failures count for the name however it is typed: five in all close it.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(backend.logIn(i % 2 == 0 ? composed : decomposed, "wrong"), nullptr);
    // After those five failures, even the right password is refused.
    EXPECT_EQ(backend.logIn(composed), nullptr);
}

// An account whose name was stored decomposed, before names were composed, still logs in with the same
// bytes, and its name stays taken.
TEST(BackendHostileInput, AnAccountMadeBeforeNamesWereComposedKeepsLoggingIn) {
    BackendFixture backend;
    const std::string decomposed = "zoe\xCC\x81";
    auto zoe = backend.signUp("zoe");
    ASSERT_TRUE(zoe);
    User::logOut();
    // Writes the decomposed bytes straight into the accounts table, bypassing the sign-up path
    // that would compose them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(backend.storePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rename = nullptr;
    sqlite3_prepare_v2(db, "UPDATE accounts SET username = ?1 WHERE username = 'zoe'", -1, &rename, nullptr);
    sqlite3_bind_text(rename, 1, decomposed.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(rename), SQLITE_DONE);
    sqlite3_finalize(rename);
    sqlite3_close(db);

    // The exact stored bytes still find the account.
    auto user = backend.logIn(decomposed);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->objectId(), zoe->objectId());
    User::logOut();
    // The composed typing is refused because the decomposed stored name counts as the same name.
    EXPECT_EQ(backend.signUp("zo\xC3\xA9"), nullptr);
    ASSERT_TRUE(backend.lastError());
    EXPECT_EQ(backend.lastError()->localizedDescription(), "Account already exists for this username.");
}
