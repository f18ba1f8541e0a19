// The message store's load for a student with 10,000 messages exchanged with 200 partners (two in three
// sent by the student): the whole load, from creating the store until both containers are filled, next
// to its two parts measured alone in the same run: the bare find of every message (at the client's
// default page and in one page) and the 200 blocking partner look-ups.
//
// The store is built once and kept in the temporary folder; delete
// tavrin-bench-message-store-*.sqlite there to rebuild it.

#include "backend/Client.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "backend/store/StoredValue.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "messaging/MessageData.h"
#include "messaging/MessageRecord.h"
#include "model/UserKeys.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Besides sizing the store, this count is the check WholeLoad makes: a load passes only when
// exactly this many partners come back.
constexpr int PartnerCount = 200;
// Both finds fail the benchmark unless exactly this many records arrive, and BareFindInOnePage
// sets its page to twice this so that every message fits in one page.
constexpr int MessageCount = 10'000;
constexpr const char* Me = "me";
constexpr const char* ApplicationId = "Tavrin0Bench0Application0Identifier00002";
constexpr const char* ClientKey = "Tavrin0Bench0Client0Key00000000000000002";

std::string partnerName(int index) {
    return "partner" + std::to_string(index);
}

std::filesystem::path storePath() {
    return std::filesystem::temp_directory_path() / "tavrin-bench-message-store-v1.sqlite";
}

// The objectId is what message pointers refer to; the credentials carry the session token, so a
// save made with them is made as that user.
struct Account {
    std::string objectId;
    backend::store::Credentials credentials;
};

// Each user's objectId, names and coordinates come from the index: index 3 gives "benchuser3",
// "First3", "Library floor 3" and latitude 51.7503. A failed sign-up throws, which aborts the
// build.
Account signUp(backend::store::Store& store, const std::string& username, int index) {
    backend::store::SaveEntry entry;
    entry.className = backend::User::ClassName;
    entry.objectId = "benchuser" + std::to_string(index);
    entry.username = username;
    entry.email = username + "@example.edu";
    entry.password = "password";
    entry.changes = {{UserKeys::firstName, "First" + std::to_string(index)},
                     {UserKeys::lastName, "Last" + std::to_string(index)},
                     {UserKeys::locationName, "Library floor " + std::to_string(index % 7)},
                     {UserKeys::latitude, 51.75 + index * 1e-4},
                     {UserKeys::longitude, -1.25 - index * 1e-4}};
    auto session = store.signUp({ApplicationId, ClientKey, ""}, entry, {});
    if (!session.ok())
        throw std::runtime_error("sign-up failed: " + session.error().localizedDescription());
    return {entry.objectId, {ApplicationId, ClientKey, session.value().token}};
}

// Each message is saved by its sender's own session, one save per message, as the program does it.
void buildStore() {
    // The store is built under a ".building" name and renamed only once it is complete, so an
    // interrupted build never leaves a file that Setup's existence check would take as finished. A
    // leftover from such a build is deleted first.
    auto path = storePath();
    auto building = path;
    building += ".building";
    std::filesystem::remove(building);
    backend::store::StoreOptions options;
    // The minimum password cost and non-durable writes speed up this one-off build of 201 sign-ups
    // and 10,000 saves.
    options.passwordCost = backend::store::StoreOptions::PasswordCost::Minimum;
    options.durableWrites = false;
    {
        backend::store::Store store(building, options);
        store.registerApplication(ApplicationId, ClientKey);
        // "me" takes index 200, so its objectId "benchuser200" cannot clash with the partners' 0
        // to 199.
        auto me = signUp(store, Me, PartnerCount);
        std::vector<Account> partners;
        for (int i = 0; i < PartnerCount; ++i)
            partners.push_back(signUp(store, partnerName(i), i));
        for (int i = 0; i < MessageCount; ++i) {
            // Since 7 and 200 share no factor, each run of 200 messages reaches every partner
            // once, giving 50 messages per partner. Message 5 goes to partner 35, and because 5 %
            // 3 == 2 the partner sends it; messages 0 and 1 are sent by "me".
            int partner = (i * 7) % PartnerCount;
            bool sentByMe = i % 3 != 2;
            const Account& sender = sentByMe ? me : partners[partner];
            const Account& recipient = sentByMe ? partners[partner] : me;
            backend::store::SaveEntry entry;
            entry.className = MessageRecord::ClassName;
            entry.objectId = "benchmsg" + std::to_string(i);
            entry.changes = {
                {MessageRecord::TextKey,
                 "Message " + std::to_string(i) + ": see you at the library at three?"},
                {MessageRecord::SenderKey, sentByMe ? Me : partnerName(partner)},
                {MessageRecord::RecipientKey, sentByMe ? partnerName(partner) : Me},
                {MessageRecord::SendingUserKey,
                 backend::store::StoredValue::pointer(backend::User::ClassName, sender.objectId)},
                {MessageRecord::ReceivingUserKey,
                 backend::store::StoredValue::pointer(backend::User::ClassName, recipient.objectId)}};
            // The save uses the sender's own session token.
            auto saved = store.save(sender.credentials, {{entry}, {}});
            if (!saved.ok())
                throw std::runtime_error("save failed: " + saved.error().localizedDescription());
        }
    }
    // The store object is destroyed when the block above ends. The sidecar files under the
    // building name are then deleted, so none are left behind after the rename.
    for (auto* suffix : {"-wal", "-shm"})
        std::filesystem::remove(building.string() + suffix);
    std::filesystem::rename(building, path);
}

// "me" signed in on one device of the benchmark store, on a manual main loop.
struct Setup {
    // The manual loop is installed as the main loop before the client is created. Background work
    // such as the log-in below runs only when runUntilIdle drives it.
    Setup() {
        if (!std::filesystem::exists(storePath()))
            buildStore();
        foundation::Log::setEchoToStandardError(false);
        loop = foundation::RunLoop::makeManual();
        foundation::RunLoop::installMain(loop);
        auto device = std::filesystem::temp_directory_path() / "tavrin-bench-message-store-device";
        client = backend::Client::create(storePath(), device);
        client->registerApplicationIdClientKey(ApplicationId, ClientKey);
        client->setApplicationIdClientKey(ApplicationId, ClientKey);
        backend::Client::install(client);
        // Logging out first makes every benchmark run as "me", whichever user the client started
        // with.
        backend::User::logOut();
        backend::User::logInWithUsernameInBackground(Me, "password", [](auto, auto) {});
        loop->runUntilIdle();
        // The page size is saved before any benchmark changes it, so each benchmark can put it
        // back.
        defaultPageSize = client->findPageSize();
    }

    std::shared_ptr<foundation::RunLoop> loop;
    std::shared_ptr<backend::Client> client;
    std::size_t defaultPageSize = 0;
};

// The function-local static is built on the first call only, and each benchmark makes that call
// before its timed loop. The store build and the log-in are therefore never timed.
Setup& setup() {
    static Setup instance;
    return instance;
}

void WholeLoad(benchmark::State& state) {
    auto& context = setup();
    // The page size is reset here so this result does not depend on which benchmark ran before it.
    context.client->setFindPageSize(context.defaultPageSize);
    std::size_t partners = 0;
    for (auto _ : state) {
        bool filled = false;
        // The load counts as finished only when the callback has fired during runUntilIdle and all
        // 200 partners are present.
        auto data = MessageData::create([&] { filled = true; });
        context.loop->runUntilIdle();
        if (!filled || data->contactedUsers().size() != PartnerCount)
            state.SkipWithError("the load did not fill the store");
        partners = data->contactedUsers().size();
    }
    state.counters["partners"] = static_cast<double>(partners);
}

void findEveryMessage(benchmark::State& state, std::size_t pageSize) {
    auto& context = setup();
    context.client->setFindPageSize(pageSize);
    for (auto _ : state) {
        std::size_t found = 0;
        // The find answers through the main loop, so found is filled only by the runUntilIdle that
        // follows.
        MessageRecord::allMessagesQuery(Me)->findObjectsInBackground(
            [&](std::optional<backend::Query::Objects> records, auto) {
                found = records ? records->size() : 0;
            });
        context.loop->runUntilIdle();
        if (found != MessageCount)
            state.SkipWithError("the find did not bring every message");
    }
    context.client->setFindPageSize(context.defaultPageSize);
}

void BareFindAtTheDefaultPage(benchmark::State& state) {
    findEveryMessage(state, setup().defaultPageSize);
}

void BareFindInOnePage(benchmark::State& state) {
    findEveryMessage(state, 2 * MessageCount);
}

// This calls setup() only for the signed-in client. Each iteration makes 200 blocking look-ups,
// one after another.
void BarePartnerLookUps(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        for (int i = 0; i < PartnerCount; ++i) {
            auto query = backend::Query::create(backend::User::ClassName);
            query->whereKeyEqualTo(UserKeys::username, partnerName(i));
            if (!query->getFirstObject())
                state.SkipWithError("a partner was not found");
        }
    }
}

} // namespace

// Process CPU time is measured beside wall time, so work on threads other than the main loop is
// also counted; the seven repetitions are reported only as aggregates.
BENCHMARK(WholeLoad)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BareFindAtTheDefaultPage)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BareFindInOnePage)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BarePartnerLookUps)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
