/*
 * Checks that two processes saving to one store at the same time lose no records. The parent test
 * signs up two users, then startWriter launches this same test binary again with a gtest filter
 * and two environment variables naming the store and a device folder. Only in such a child does
 * the writer test run instead of skipping. Each writer installs a manual run loop and a client for
 * its device, saves SavesPerWriter notes, updates its user's counter and drains the loop after
 * each round. The parent waits for both children, then reads the store back and expects every note
 * text and each user's last counter.
 */
#include "BackendFixture.h"

#include "backend/Client.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, copied whole so the child inherits everything plus the two writer
// variables.
extern char** environ;

namespace {

// Each writer saves this many notes and counter updates, so the parent expects 2 × 30 = 60 notes
// and a final counter of 29 for each user.
constexpr int SavesPerWriter = 30;
constexpr const char* StoreVariable = "TAVRIN_TEST_WRITER_STORE";
constexpr const char* DeviceVariable = "TAVRIN_TEST_WRITER_DEVICE";

// Starts this test program again, running only the writer below, for one device of the store.
pid_t startWriter(const std::filesystem::path& store, const std::filesystem::path& device) {
    // /proc/self/exe resolves to the running binary, so the child is this same test program; this
    // path exists only on Linux.
    std::string program = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=BackendWriterChildProcess.SavesRecords";
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    // Builds "NAME=value" strings for the store path and the device folder and appends them after
    // the inherited variables.
    for (auto [name, value] :
         {std::pair{StoreVariable, store.string()}, std::pair{DeviceVariable, device.string()}})
        environment.push_back(std::string(name).append("=").append(value));
    // posix_spawn needs null-terminated argv and envp arrays. These pointers point into program,
    // filter and environment, which must stay alive until the call returns.
    std::vector<char*> arguments{program.data(), filter.data(), nullptr};
    std::vector<char*> variables;
    for (auto& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    pid_t pid = 0;
    // A nonzero result means no child was started; -1 then makes the parent's ASSERT_GT fail.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments.data(), variables.data()) != 0)
        return -1;
    return pid;
}

} // namespace

// Runs only inside a process started by the test below: saves records as the device's signed-in user.
TEST(BackendWriterChildProcess, SavesRecords) {
    const char* store = std::getenv(StoreVariable);
    const char* device = std::getenv(DeviceVariable);
    // Without both variables, as in an ordinary test run, the test skips instead of saving to no
    // store.
    if (!store || !device)
        GTEST_SKIP() << "runs only as a writer process";
    auto loop = foundation::RunLoop::makeManual();
    foundation::RunLoop::installMain(loop);
    auto client = backend::Client::create(store, device);
    client->setApplicationIdClientKey(BackendFixture::ApplicationId, BackendFixture::ClientKey);
    backend::Client::install(client);
    // The current user comes from the device folder where the parent signed that user up; with no
    // user there, the writer fails.
    auto user = backend::User::currentUser();
    ASSERT_TRUE(user);
    int saved = 0;
    for (int i = 0; i < SavesPerWriter; ++i) {
        auto note = backend::Object::create("Note");
        note->setObjectForKey(*user->username() + "-" + std::to_string(i), "text");
        note->saveInBackground([&](bool succeeded, std::optional<backend::Error> error) {
            // succeeded adds 1 or 0, so saved counts the note saves that worked.
            saved += succeeded;
            EXPECT_FALSE(error) << error->localizedDescription();
        });
        user->setObjectForKey(i, "counter"); // and the user's own record, in the same store
        user->saveInBackground();
        // Draining the loop each round runs the completions, which capture saved by reference,
        // while this test is still running.
        loop->runUntilIdle();
    }
    EXPECT_EQ(saved, SavesPerWriter);
    // Resets the client and uninstalls the loop so neither outlives the writer.
    backend::Client::reset();
    foundation::RunLoop::installMain(nullptr);
}

TEST(BackendMultiProcess, TwoProcessesWritingAtOnceLoseNothing) {
    BackendFixture backend;
    // Each name gets its own client and device folder. Signing up there leaves that user current
    // for the writer started on that folder.
    for (auto* name : {"ann", "ben"}) {
        backend.use(backend.makeClient(name));
        ASSERT_TRUE(backend.signUp(name));
    }
    auto first = startWriter(backend.storePath(), backend.deviceFolder("ann"));
    auto second = startWriter(backend.storePath(), backend.deviceFolder("ben"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Reaps both children. A child that crashed, was killed or had a failed expectation exits
    // abnormally or non-zero, and that fails here.
    for (auto pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer failed";
    }

    auto found = backend.find(backend::Query::create("Note"));
    ASSERT_TRUE(found);
    std::set<std::string> texts;
    for (auto& note : *found)
        texts.insert(*note->stringForKey("text"));
    // Exactly 60 notes plus every expected text being present means no save was lost or
    // duplicated.
    EXPECT_EQ(found->size(), 2u * SavesPerWriter);
    for (auto* name : {"ann", "ben"}) {
        for (int i = 0; i < SavesPerWriter; ++i)
            EXPECT_TRUE(texts.count(std::string(name) + "-" + std::to_string(i))) << name << i;
        auto query = backend::Query::create(backend::User::ClassName);
        query->whereKeyEqualTo("username", name);
        // The last round sets counter to SavesPerWriter - 1, that is 29.
        EXPECT_EQ(query->getFirstObject()->numberForKey("counter"), SavesPerWriter - 1);
    }
}
