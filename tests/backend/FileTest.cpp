#include "BackendFixture.h"

#include "backend/File.h"
#include "backend/User.h"
#include "backend/store/Store.h"

#include <gtest/gtest.h>

using backend::Error;
using backend::File;
using backend::User;

namespace {

struct Fetched {
    bool called = false;
    std::optional<File::Data> data;
    std::optional<Error> error;
};

Fetched fetch(BackendFixture& backend, const std::shared_ptr<File>& file) {
    Fetched result;
    file->getDataInBackground([&](std::optional<File::Data> data, std::optional<Error> error) {
        result.called = true;
        result.data = std::move(data);
        result.error = error;
    });
    EXPECT_FALSE(result.called);
    backend.settle();
    return result;
}

} // namespace

TEST(BackendFiles, FileAtTheLimitIsStoredWithItsUserAndFetchedByAnother) {
    BackendFixture backend;
    auto ada = backend.signUp("ada");
    ASSERT_TRUE(ada);
    File::Data data(File::MaximumSize);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 31);
    auto picture = File::create("image.png", data);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(ada->setObjectForKey(picture, "profilePicture"));
    ASSERT_FALSE(backend.save(ada));
    EXPECT_TRUE(picture->isStored());

    backend.use(backend.makeClient("bob"));
    ASSERT_TRUE(backend.signUp("bob"));
    auto query = backend::Query::create(User::ClassName);
    query->whereKeyEqualTo("username", "ada");
    auto found = query->getFirstObject();
    ASSERT_TRUE(found);
    auto stored = found->fileForKey("profilePicture");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), "image.png");
    EXPECT_FALSE(stored->isDataAvailable());
    auto fetched = fetch(backend, stored);
    ASSERT_TRUE(fetched.data) << fetched.error->localizedDescription();
    EXPECT_EQ(*fetched.data, data);
    EXPECT_TRUE(stored->isDataAvailable());
}

TEST(BackendFiles, OneByteOverTheLimitIsRefusedAndNothingIsStored) {
    BackendFixture backend;
    auto ada = backend.signUp("ada");
    ASSERT_TRUE(ada);
    std::optional<Error> error;
    auto tooLarge = File::create("image.png", File::Data(File::MaximumSize + 1), error);
    EXPECT_EQ(tooLarge, nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::FileTooLarge);
    EXPECT_FALSE(ada->setObjectForKey(tooLarge, "profilePicture"));
    EXPECT_FALSE(ada->objectForKey("profilePicture"));
    EXPECT_FALSE(ada->isDirty());

    // Nor does the store take one from a client that skips the check.
    auto upload = backend::store::FileUpload{"OversizedFile0001", "image.png",
                                             std::make_shared<const File::Data>(File::MaximumSize + 1)};
    backend::store::SaveRequest request;
    request.files.push_back(upload);
    auto saved = backend.client()->store()->save(backend.client()->credentials(), request);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), Error::Code::FileTooLarge);
}

TEST(BackendFiles, NewFileGivesItsDataBackLaterWithoutTheStore) {
    BackendFixture backend;
    auto file = File::create("empty.png", {});
    ASSERT_TRUE(file);
    auto fetched = fetch(backend, file);
    ASSERT_TRUE(fetched.data);
    EXPECT_TRUE(fetched.data->empty());
}

TEST(BackendFiles, FailedFetchGivesNothingAndAnErrorAndALaterFetchWorks) {
    BackendFixture backend;
    auto ada = backend.signUp("ada");
    ASSERT_TRUE(ada);
    ada->setObjectForKey(File::create("image.png", {7, 8, 9}), "profilePicture");
    ASSERT_FALSE(backend.save(ada));
    auto stored = File::createStored(ada->fileForKey("profilePicture")->fileId(), "image.png");

    backend.faults().failNextFileFetch();
    auto failed = fetch(backend, stored);
    EXPECT_FALSE(failed.data);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code(), Error::Code::FileFetchFailed);

    auto missing = fetch(backend, File::createStored("NoSuchFile000001", "image.png"));
    EXPECT_FALSE(missing.data);
    EXPECT_EQ(missing.error->code(), Error::Code::FileNotFound);

    auto later = fetch(backend, stored);
    ASSERT_TRUE(later.data);
    EXPECT_EQ(*later.data, (File::Data{7, 8, 9}));
}
