// The find screen's question to the store: the users active in any of five classes, as the OR of five
// "activeClasses contains title" queries, among 100,000 users with 1 to 3 active classes out of 2,000
// titles. Measured beside a lean scan of the same store: one read of every user row that looks only
// at "activeClasses", which is the least any answer without the index must do. Both run over the same
// 64 title sets, and every set's answer is checked to be the same before anything is timed.

#include "CampusStore.h"

#include "backend/Client.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/RunLoop.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int UserCount = 100'000;
constexpr int TitleCount = 2'000;
constexpr int ClassesPerQuery = 5;
constexpr int TitleSets = 64;

using Titles = std::vector<std::string>;
using Ids = std::set<std::string>;

std::string title(int index) {
    static const char* subjects[] = {"MATH", "PHYS", "CHEM", "BIOL", "HIST", "ECON", "PSYC", "COMP"};
    return std::string(subjects[index % 8]) + " " + std::to_string(1000 + index);
}

nlohmann::json userValues(int index) {
    std::mt19937 random(20240601u + static_cast<unsigned>(index));
    std::uniform_int_distribution<int> anyTitle(0, TitleCount - 1);
    std::uniform_int_distribution<int> activeCount(1, 3);
    std::uniform_real_distribution<double> offset(-0.05, 0.05);
    std::set<std::string> active;
    for (int wanted = activeCount(random); static_cast<int>(active.size()) < wanted;)
        active.insert(title(anyTitle(random)));
    std::vector<std::string> current(active.begin(), active.end());
    current.push_back(title(anyTitle(random)));
    return {{"firstName", "First" + std::to_string(index)},
            {"lastName", "Last" + std::to_string(index)},
            {"currentClasses", current},
            {"activeClasses", std::vector<std::string>(active.begin(), active.end())},
            {"statuses", std::vector<std::string>(active.size(), "Working on the problem set")},
            {"locationName", "Library floor " + std::to_string(index % 7)},
            {"latitude", 51.75 + offset(random)},
            {"longitude", -1.25 + offset(random)},
            {"hasPreviouslyActivated", true}};
}

// Reads a record's packed values and notes whether its "activeClasses" holds one of the titles; every
// other value is only stepped over.
class ActiveClassesMatcher : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ActiveClassesMatcher(const Titles& titles) : m_titles(titles) {}
    bool matched() const { return m_matched; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& text) override {
        if (m_depth == 2 && m_inActiveClasses &&
            std::find(m_titles.begin(), m_titles.end(), text) != m_titles.end())
            m_matched = true;
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++m_depth, true; }
    bool end_object() override { return --m_depth, true; }
    bool start_array(std::size_t) override { return ++m_depth, true; }
    bool end_array() override { return --m_depth, true; }
    bool key(string_t& key) override {
        if (m_depth == 1)
            m_inActiveClasses = key == "activeClasses";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    const Titles& m_titles;
    int m_depth = 0;
    bool m_inActiveClasses = false;
    bool m_matched = false;
};

// One read-only connection to the store file for the lean scan.
class LeanScan {
public:
    explicit LeanScan(const std::filesystem::path& store) {
        if (sqlite3_open_v2(store.c_str(), &m_database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("the benchmark store cannot be opened");
        sqlite3_exec(m_database, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_database, "SELECT id, body FROM objects WHERE class = '_User' ORDER BY seq", -1,
                           &m_statement, nullptr);
    }
    ~LeanScan() {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_database);
    }

    Ids matching(const Titles& titles) {
        Ids ids;
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            auto* body = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, 1));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, 1));
            ActiveClassesMatcher matcher(titles);
            nlohmann::json::sax_parse(body, body + size, &matcher, nlohmann::json::input_format_t::msgpack);
            if (matcher.matched())
                ids.insert(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, 0)));
        }
        sqlite3_reset(m_statement);
        return ids;
    }

private:
    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// One device signed in to the benchmark store, on a manual main loop; the title sets and, measured
// while every answer is checked, the lean scan's mean time per set.
struct Setup {
    Setup() {
        store = CampusStore::ensure("find-query-v3", UserCount, userValues);
        loop = foundation::RunLoop::makeManual();
        foundation::RunLoop::installMain(loop);
        auto device = std::filesystem::temp_directory_path() / "tavrin-bench-find-query-device";
        client = backend::Client::create(store, device);
        client->registerApplicationIdClientKey(CampusStore::ApplicationId, CampusStore::ClientKey);
        client->setApplicationIdClientKey(CampusStore::ApplicationId, CampusStore::ClientKey);
        backend::Client::install(client);
        backend::User::logOut(); // a session left from an older store would not open this one
        backend::User::logInWithUsernameInBackground(CampusStore::username(0), CampusStore::Password,
                                                     [](auto, auto) {});
        loop->runUntilIdle();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> anyTitle(0, TitleCount - 1);
        for (int set = 0; set < TitleSets; ++set) {
            Titles titles;
            for (int i = 0; i < ClassesPerQuery; ++i)
                titles.push_back(title(anyTitle(random)));
            titleSets.push_back(titles);
        }
        checkAnswers();
    }

    void checkAnswers() {
        LeanScan scan(store);
        std::chrono::duration<double, std::milli> scanning{0};
        for (auto& titles : titleSets) {
            auto start = std::chrono::steady_clock::now();
            auto expected = scan.matching(titles);
            scanning += std::chrono::steady_clock::now() - start;
            Ids found;
            for (auto& object : find(titles))
                found.insert(object->objectId());
            if (found != expected)
                throw std::runtime_error("the find and the lean scan disagree");
        }
        leanScanMilliseconds = scanning.count() / static_cast<double>(titleSets.size());
    }

    // The query exactly as the find screen builds it, answered on the main loop.
    backend::Query::Objects find(const Titles& titles) {
        std::vector<std::shared_ptr<backend::Query>> perClass;
        for (auto& classTitle : titles) {
            auto query = backend::Query::create(backend::User::ClassName);
            query->whereKeyEqualTo("activeClasses", classTitle);
            perClass.push_back(query);
        }
        backend::Query::Objects found;
        backend::Query::orQueryWithSubqueries(perClass)->findObjectsInBackground(
            [&](std::optional<backend::Query::Objects> objects, auto) {
                if (objects)
                    found = std::move(*objects);
            });
        loop->runUntilIdle();
        return found;
    }

    std::filesystem::path store;
    std::shared_ptr<foundation::RunLoop> loop;
    std::shared_ptr<backend::Client> client;
    std::vector<Titles> titleSets;
    double leanScanMilliseconds = 0;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void FindOrOfFiveActiveClasses(benchmark::State& state) {
    auto& context = setup();
    std::size_t round = 0;
    std::size_t results = 0;
    std::chrono::duration<double, std::milli> finding{0};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto found = context.find(context.titleSets[round++ % context.titleSets.size()]);
        finding += std::chrono::steady_clock::now() - start;
        results += found.size();
    }
    auto rounds = static_cast<double>(round);
    state.counters["records"] = static_cast<double>(results) / rounds;
    // The baseline beside it: the lean scan over the same sets, timed in this run's setup.
    state.counters["lean_scan_ms"] = context.leanScanMilliseconds;
    state.counters["times_faster"] = context.leanScanMilliseconds / (finding.count() / rounds);
}

void LeanScanForFiveActiveClasses(benchmark::State& state) {
    auto& context = setup();
    LeanScan scan(context.store);
    std::size_t round = 0;
    std::size_t results = 0;
    for (auto _ : state)
        results += scan.matching(context.titleSets[round++ % context.titleSets.size()]).size();
    state.counters["records"] = static_cast<double>(results) / static_cast<double>(round);
}

} // namespace

BENCHMARK(FindOrOfFiveActiveClasses)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TitleSets)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LeanScanForFiveActiveClasses)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TitleSets)
    ->Repetitions(2)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
