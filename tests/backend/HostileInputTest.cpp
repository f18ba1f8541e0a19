#include "BackendFixture.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/SessionFile.h"
#include "backend/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using backend::Error;
using backend::File;
using backend::Object;
using backend::Query;
using backend::User;

namespace {

const std::string NotUtf8 = "\xff\xfe";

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
    EXPECT_EQ(backend.lastError()->code(), Error::Code::InvalidValue);
    EXPECT_EQ(backend.signUp("ada", "secret", {{"firstName", NotUtf8}}), nullptr);
    EXPECT_EQ(backend.lastError()->localizedDescription(),
              "The value of \"firstName\" is not valid UTF-8 text.");
    EXPECT_EQ(User::currentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(backend::SessionFile::pathIn(backend.deviceFolder())));
    EXPECT_EQ(backend.logIn("ada" + NotUtf8), nullptr);
    EXPECT_EQ(backend.lastError()->localizedDescription(), "Invalid username/password.");

    // Set on the signed-in user: kept locally, the session file keeps its last good state, the save
    // fails with an error and stores nothing.
    auto ada = backend.signUp("ada", "secret", {{"firstName", "Ada"}});
    ASSERT_TRUE(ada);
    EXPECT_TRUE(ada->setObjectForKey(NotUtf8, "firstName"));
    ada->setObjectForKey(std::vector<std::string>{"MATH 1", NotUtf8}, "currentClasses");
    auto error = backend.save(ada);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::InvalidValue);
    EXPECT_TRUE(ada->isDirtyForKey("firstName"));
    auto note = Object::create("Note");
    note->setObjectForKey("fine", "text");
    note->setObjectForKey(NotUtf8, "title");
    EXPECT_TRUE(backend.save(note));
    EXPECT_TRUE(notesInStore(backend).empty());

    // The next launch still has Ada, as last saved.
    backend.use(backend.makeClient("device"));
    auto restored = User::currentUser();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->stringForKey("firstName"), "Ada");
    User::logOut();
    auto again = backend.logIn("ada");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->stringForKey("firstName"), "Ada");
    EXPECT_FALSE(again->objectForKey("currentClasses"));
}

TEST(BackendHostileInput, NumbersThatAreNotFiniteAreRefused) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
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
    const Case cases[] = {{{half, half}, true},
                          {{half, half + 1}, false},
                          {{3'000'000, 3'000'000, 3'000'000, 3'000'000}, false}};
    int round = 0;
    for (auto& [sizes, fits] : cases) {
        SCOPED_TRACE(round);
        auto record = Object::create("Album");
        std::vector<std::shared_ptr<File>> files;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            files.push_back(File::create("image.png", File::Data(sizes[i], static_cast<std::uint8_t>(i))));
            record->setObjectForKey(files.back(), "picture" + std::to_string(i));
        }
        auto error = backend.save(record);
        EXPECT_EQ(!error, fits);
        if (error) {
            EXPECT_EQ(error->localizedDescription(),
                      "The files of one save together hold more than 10,485,760 bytes.");
        }
        for (auto& file : files)
            EXPECT_EQ(file->isStored(), fits);
        ++round;
    }
}
