/*
 * Checks stored files end to end through the backend fixture. A file of exactly File::MaximumSize
 * bytes is saved with a user and fetched by another client. One byte more is refused by
 * File::create and by the store's own save. Fetches and chunked reads report injected or
 * missing-file errors, and a later read still works. The helpers fetch and readInChunks each start
 * a background call, check that its completion has not run yet, then call backend.settle() so it
 * runs, and return what the callbacks recorded.
 */
#include "BackendFixture.h"

#include "backend/File.h"
#include "backend/FileDataReader.h"
#include "backend/User.h"
#include "backend/store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using backend::Error;
using backend::File;
using backend::User;

namespace {

// What getDataInBackground's completion passed; called stays false if the completion never ran by
// the time settle() returned.
struct Fetched {
    bool called = false;
    std::optional<File::Data> data;
    std::optional<Error> error;
};

// Signs "ada" up with a three-byte picture, and names that stored file as a fetch from another phone
// does; nothing when the store refused it.
std::shared_ptr<File> storeThreeBytes(BackendFixture& backend) {
    auto ada = backend.signUp("ada");
    // backend.save gives an error on failure and nothing on success, so any of the three failures
    // (no user, refused set, failed save) yields nullptr.
    if (!ada || !ada->setObjectForKey(File::create("image.png", {7, 8, 9}), "profilePicture") ||
        backend.save(ada))
        return nullptr;
    // A new File built from the stored id and name alone holds no data, so reading it has to go to
    // the store, as it would on another device.
    return File::createStored(ada->fileForKey("profilePicture")->fileId(), "image.png");
}

Fetched fetch(BackendFixture& backend, const std::shared_ptr<File>& file) {
    Fetched result;
    // The completion captures result by reference; this only works because settle() below runs it
    // before fetch returns.
    file->getDataInBackground([&](std::optional<File::Data> data, std::optional<Error> error) {
        result.called = true;
        result.data = std::move(data);
        result.error = error;
    });
    // Completions must be deferred, not called from inside getDataInBackground.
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
    // Each byte is i * 31 cut to 8 bits (i = 9 gives 279, stored as 23), so a dropped or shifted
    // byte shows up as a mismatch.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 31);
    auto picture = File::create("image.png", data);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(ada->setObjectForKey(picture, "profilePicture"));
    ASSERT_FALSE(backend.save(ada));
    EXPECT_TRUE(picture->isStored());

    // Switching to bob's client means the file is reached only through the query, not through
    // ada's local copy.
    backend.use(backend.makeClient("bob"));
    ASSERT_TRUE(backend.signUp("bob"));
    auto query = backend::Query::create(User::ClassName);
    query->whereKeyEqualTo("username", "ada");
    auto found = query->getFirstObject();
    ASSERT_TRUE(found);
    auto stored = found->fileForKey("profilePicture");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), "image.png");
    // A file found through a query carries its name but no data until it is fetched.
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
    // The overload with an error out-parameter reports why creation failed and returns nullptr.
    auto tooLarge = File::create("image.png", File::Data(File::MaximumSize + 1), error);
    EXPECT_EQ(tooLarge, nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::FileTooLarge);
    // Setting a null file is refused and leaves the user untouched and not dirty.
    EXPECT_FALSE(ada->setObjectForKey(tooLarge, "profilePicture"));
    EXPECT_FALSE(ada->objectForKey("profilePicture"));
    EXPECT_FALSE(ada->isDirty());

    // Nor does the store take one from a client that skips the check.
    auto upload = backend::store::FileUpload{"OversizedFile0001", "image.png",
                                             std::make_shared<const File::Data>(File::MaximumSize + 1)};
    // A request built by hand reaches the store directly, bypassing File::create's size check; the
    // upload holds MaximumSize + 1 zero bytes.
    backend::store::SaveRequest request;
    request.files.push_back(upload);
    auto saved = backend.client()->store()->save(backend.client()->credentials(), request);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), Error::Code::FileTooLarge);
}

TEST(BackendFiles, NewFileGivesItsDataBackLaterWithoutTheStore) {
    BackendFixture backend;
    // This file is never saved, so its data can only come from what it was created with.
    auto file = File::create("empty.png", {});
    ASSERT_TRUE(file);
    auto fetched = fetch(backend, file);
    ASSERT_TRUE(fetched.data);
    // Zero bytes come back as present but empty data, not as a missing value.
    EXPECT_TRUE(fetched.data->empty());
}

TEST(BackendFiles, FailedFetchGivesNothingAndAnErrorAndALaterFetchWorks) {
    BackendFixture backend;
    auto stored = storeThreeBytes(backend);
    ASSERT_TRUE(stored);

    // Only the next fetch fails; the fetch at the end of this test must succeed again.
    backend.faults().failNextFileFetch();
    auto failed = fetch(backend, stored);
    EXPECT_FALSE(failed.data);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code(), Error::Code::FileFetchFailed);

    // An id the store never held gives FileNotFound rather than FileFetchFailed.
    auto missing = fetch(backend, File::createStored("NoSuchFile000001", "image.png"));
    EXPECT_FALSE(missing.data);
    EXPECT_EQ(missing.error->code(), Error::Code::FileNotFound);

    auto later = fetch(backend, stored);
    ASSERT_TRUE(later.data);
    EXPECT_EQ(*later.data, (File::Data{7, 8, 9}));
}

namespace {

// What a chunked read of a file saw: every chunk's size, the bytes, and how it ended.
struct ChunkedRead {
    bool finished = false;
    std::vector<std::size_t> chunks;
    File::Data bytes;
    std::size_t size = 0;
    std::optional<Error> error;
};

// Reads up to `stopAfter` bytes of the file, `chunkSize` at a time.
ChunkedRead readInChunks(BackendFixture& backend, File& file, std::size_t chunkSize, std::size_t stopAfter) {
    // Shared so that both the reader callback and the completion can write to it after
    // readInChunks has set them up.
    auto read = std::make_shared<ChunkedRead>();
    file.readDataInBackground(
        [read, chunkSize, stopAfter](backend::FileDataReader& reader) {
            // The reader reports the whole file's size, even when the loop below stops early.
            read->size = reader.size();
            std::vector<std::uint8_t> chunk(chunkSize);
            // The loop stops once at least stopAfter bytes are in, or when read returns 0 at the
            // end. One full chunk can push past stopAfter: stopAfter 1 with 64 KiB chunks still
            // reads 65,536 bytes.
            while (read->bytes.size() < stopAfter) {
                std::size_t count = reader.read(chunk.data(), chunk.size());
                if (count == 0)
                    break;
                read->chunks.push_back(count);
                // Only the first count bytes are copied, because the last chunk of a file can be
                // short.
                read->bytes.insert(read->bytes.end(), chunk.begin(),
                                   chunk.begin() + static_cast<std::ptrdiff_t>(count));
            }
        },
        [read](std::optional<Error> error) {
            read->finished = true;
            read->error = error;
        });
    EXPECT_FALSE(read->finished) << "the completion comes later on the main loop";
    backend.settle();
    return *read;
}

} // namespace

TEST(BackendFiles, AStoredFileIsReadAChunkAtATimeAndTheReaderMayStopEarly) {
    BackendFixture backend;
    auto ada = backend.signUp("ada");
    ASSERT_TRUE(ada);
    File::Data data(File::MaximumSize);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
    auto local = File::create("image.png", data);
    ada->setObjectForKey(local, "profilePicture");
    ASSERT_FALSE(backend.save(ada));
    // local got its file id from the save above; the stored copy is named by that id alone.
    auto stored = File::createStored(local->fileId(), "image.png");

    constexpr std::size_t Chunk = 64 * 1024;
    struct Case {
        const char* name;
        std::shared_ptr<File> file;
        std::size_t stopAfter;
    };
    for (const auto& c : std::vector<Case>{{"the whole stored file", stored, data.size()},
                                           {"its first chunk only", stored, 1},
                                           {"the first 100 chunks", stored, 100 * Chunk},
                                           {"the same data made on this phone", local, data.size()}}) {
        SCOPED_TRACE(c.name);
        auto read = readInChunks(backend, *c.file, Chunk, c.stopAfter);
        ASSERT_TRUE(read.finished);
        EXPECT_FALSE(read.error);
        EXPECT_EQ(read.size, data.size());
        // Rounds stopAfter up to whole chunks and caps it at the file size. For example, stopAfter
        // 1 gives 65,536; 100 chunks gives 6,553,600; the whole file gives data.size().
        std::size_t wanted = std::min(data.size(), (c.stopAfter + Chunk - 1) / Chunk * Chunk);
        ASSERT_EQ(read.bytes.size(), wanted);
        EXPECT_TRUE(std::equal(read.bytes.begin(), read.bytes.end(), data.begin()));
        EXPECT_LE(*std::max_element(read.chunks.begin(), read.chunks.end()), Chunk);
    }
    // Reading through the reader leaves the stored File without local data.
    EXPECT_FALSE(stored->isDataAvailable()) << "a chunked read keeps no copy of the data";
}

TEST(BackendFiles, AChunkedReadThatCannotStartEndsWithTheFetchError) {
    BackendFixture backend;
    auto stored = storeThreeBytes(backend);
    ASSERT_TRUE(stored);

    backend.faults().failNextFileFetch();
    // Two-byte chunks with room for 100 bytes, so the three stored bytes must arrive as 2 then 1.
    auto failed = readInChunks(backend, *stored, 2, 100);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code(), Error::Code::FileFetchFailed);
    // When the fetch fails, the reader callback is not called and only the completion gets the
    // error.
    EXPECT_TRUE(failed.bytes.empty()) << "the reader never ran";

    auto missing = readInChunks(backend, *File::createStored("NoSuchFile000001", "image.png"), 2, 100);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code(), Error::Code::FileNotFound);

    auto later = readInChunks(backend, *stored, 2, 100);
    EXPECT_FALSE(later.error);
    EXPECT_EQ(later.bytes, (File::Data{7, 8, 9}));
    EXPECT_EQ(later.chunks, (std::vector<std::size_t>{2, 1}));
}
