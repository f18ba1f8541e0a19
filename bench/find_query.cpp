// The find screen's question to the store: the users active in any of five classes, as the OR of five
// "activeClasses contains title" queries, among 100,000 users with 1 to 3 active classes out of 2,000
// titles. Measured next to the same answer computed by reading every user record.
//
// The store is built once and kept in the temporary folder (it takes a while); delete
// tavrin-bench-find-query-*.sqlite there to rebuild it.

#include "backend/Client.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int UserCount = 100'000;
constexpr int TitleCount = 2'000;
constexpr int ClassesPerQuery = 5;
constexpr const char* ApplicationId = "Tavrin0Bench0Application0Identifier00001";
constexpr const char* ClientKey = "Tavrin0Bench0Client0Key00000000000000001";

std::string title(int index) {
    static const char* subjects[] = {"MATH", "PHYS", "CHEM", "BIOL", "HIST", "ECON", "PSYC", "COMP"};
    return std::string(subjects[index % 8]) + " " + std::to_string(1000 + index);
}

std::filesystem::path storePath() {
    return std::filesystem::temp_directory_path() / "tavrin-bench-find-query-v2.sqlite";
}

backend::store::SaveEntry userEntry(int index, std::mt19937& random) {
    std::uniform_int_distribution<int> anyTitle(0, TitleCount - 1);
    std::uniform_int_distribution<int> activeCount(1, 3);
    std::uniform_real_distribution<double> offset(-0.05, 0.05);
    std::set<std::string> active;
    for (int wanted = activeCount(random); static_cast<int>(active.size()) < wanted;)
        active.insert(title(anyTitle(random)));
    std::vector<std::string> current(active.begin(), active.end());
    current.push_back(title(anyTitle(random)));
    std::vector<std::string> statuses(active.size(), "Working on the problem set");

    backend::store::SaveEntry entry;
    entry.className = backend::User::ClassName;
    entry.objectId = "benchuser" + std::to_string(index);
    entry.username = "student" + std::to_string(index);
    entry.email = "student" + std::to_string(index) + "@example.edu";
    entry.password = "password" + std::to_string(index);
    entry.changes = {{"firstName", "First" + std::to_string(index)},
                     {"lastName", "Last" + std::to_string(index)},
                     {"currentClasses", current},
                     {"activeClasses", std::vector<std::string>(active.begin(), active.end())},
                     {"statuses", statuses},
                     {"locationName", "Library floor " + std::to_string(index % 7)},
                     {"latitude", 51.75 + offset(random)},
                     {"longitude", -1.25 + offset(random)},
                     {"hasPreviouslyActivated", true}};
    return entry;
}

// Fills the store through the store's own sign-up, so the records and index are exactly the program's.
void buildStore() {
    auto path = storePath();
    auto building = path;
    building += ".building";
    std::filesystem::remove(building);
    backend::store::StoreOptions options;
    options.passwordCost = backend::store::StoreOptions::PasswordCost::Minimum;
    options.durableWrites = false;
    {
        backend::store::Store store(building, options);
        store.registerApplication(ApplicationId, ClientKey);
        std::mt19937 random(20240601);
        backend::store::Credentials credentials{ApplicationId, ClientKey, ""};
        for (int i = 0; i < UserCount; ++i)
            store.signUp(credentials, userEntry(i, random), {});
    }
    for (auto* suffix : {"-wal", "-shm"})
        std::filesystem::remove(building.string() + suffix);
    std::filesystem::rename(building, path);
}

// One device signed in to the benchmark store, on a manual main loop.
struct Setup {
    Setup() {
        if (!std::filesystem::exists(storePath()))
            buildStore();
        loop = foundation::RunLoop::makeManual();
        foundation::RunLoop::installMain(loop);
        device = std::filesystem::temp_directory_path() / "tavrin-bench-find-query-device";
        client = backend::Client::create(storePath(), device);
        client->registerApplicationIdClientKey(ApplicationId, ClientKey);
        client->setApplicationIdClientKey(ApplicationId, ClientKey);
        backend::Client::install(client);
        backend::User::logOut(); // a session left from an older store would not open this one
        backend::User::logInWithUsernameInBackground("student0", "password0", [](auto, auto) {});
        loop->runUntilIdle();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> anyTitle(0, TitleCount - 1);
        for (int set = 0; set < 64; ++set) {
            std::vector<std::string> titles;
            for (int i = 0; i < ClassesPerQuery; ++i)
                titles.push_back(title(anyTitle(random)));
            titleSets.push_back(titles);
        }
    }

    std::shared_ptr<foundation::RunLoop> loop;
    std::filesystem::path device;
    std::shared_ptr<backend::Client> client;
    std::vector<std::vector<std::string>> titleSets;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

// The query exactly as the find screen builds it.
std::shared_ptr<backend::Query> findScreenQuery(const std::vector<std::string>& titles) {
    std::vector<std::shared_ptr<backend::Query>> perClass;
    for (auto& classTitle : titles) {
        auto query = backend::Query::create(backend::User::ClassName);
        query->whereKeyEqualTo("activeClasses", classTitle);
        perClass.push_back(query);
    }
    return backend::Query::orQueryWithSubqueries(perClass);
}

void FindOrOfFiveActiveClasses(benchmark::State& state) {
    auto& context = setup();
    std::size_t round = 0;
    std::size_t results = 0;
    for (auto _ : state) {
        auto query = findScreenQuery(context.titleSets[round++ % context.titleSets.size()]);
        std::size_t found = 0;
        query->findObjectsInBackground([&](std::optional<backend::Query::Objects> objects, auto) {
            found = objects ? objects->size() : 0;
        });
        context.loop->runUntilIdle();
        if (found == 0)
            state.SkipWithError("the find found nothing");
        results += found;
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(results) / static_cast<double>(round));
}

// The same answer by reading every user record from the store and testing its list.
void ScanEveryUserForFiveActiveClasses(benchmark::State& state) {
    auto& context = setup();
    auto& store = *context.client->store();
    auto credentials = context.client->credentials();
    backend::store::QueryDescription everyUser{backend::User::ClassName, {{}}, std::nullopt};
    std::size_t round = 0;
    std::size_t results = 0;
    for (auto _ : state) {
        auto& titles = context.titleSets[round++ % context.titleSets.size()];
        std::size_t found = 0;
        constexpr std::size_t page = 2 * UserCount; // one read of every user
        for (std::size_t offset = 0;; offset += page) {
            auto records = store.find(credentials, everyUser, offset, page);
            if (!records.ok()) {
                state.SkipWithError("the scan failed");
                break;
            }
            for (auto& record : records.value()) {
                auto values = record.values();
                auto& active = values["activeClasses"];
                for (auto& classTitle : titles) {
                    if (std::find(active.begin(), active.end(), classTitle) != active.end()) {
                        ++found;
                        break;
                    }
                }
            }
            if (records.value().size() < page)
                break;
        }
        results += found;
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(results) / static_cast<double>(round));
}

} // namespace

BENCHMARK(FindOrOfFiveActiveClasses)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ScanEveryUserForFiveActiveClasses)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
