// Opening the find screen from Home when N other students are active in the class, through the device
// driver as a student does it: a tap on the class, and the time until the screen has settled with its
// rows. Beside each N, from the same run: the screen's query alone, and the screen with nobody else in
// the class (N = 0). The peak memory an opening adds is reported as "peak_growth_MB" (the largest over
// the iterations), and of it, as "store_file_MB", the pages of the embedded store's file that the query
// maps in (the first opening after launch maps them; the store of a real phone is a server). Memory
// freed is kept for reuse by the process, so the first phone of a run shows the cold figures: the
// "max" row reports them. Last, going back to Home, where the home screen saves the unchanged student:
// from the find screen, and from another tab, with the files the visit flushes to disk as "syncs" per
// visit; beside it, the same visit when the class list changed while the student was away.

#include "CampusStore.h"

#include "backend/Client.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "device/Device.h"
#include "device/DevicePositionSource.h"
#include "device/Driver.h"
#include "foundation/AtomicFile.h"
#include "model/LocalClassList.h"
#include "model/Settings.h"
#include "shell/ApplicationClasses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* ClassTitle = "BIO 180";
constexpr location::Position Campus{47.6553, -122.3035};

// Student 0 is the one on the phone; students 1 to N are active in the class, within a few miles.
nlohmann::json studentValues(int index) {
    std::mt19937 random(static_cast<unsigned>(index));
    std::uniform_real_distribution<double> offset(-0.04, 0.04);
    std::vector<std::string> classes = {ClassTitle};
    return {{"firstName", "First" + std::to_string(index)},
            {"lastName", "Last" + std::to_string(index)},
            {"activeClasses", index == 0 ? std::vector<std::string>{} : classes},
            {"statuses", index == 0 ? std::vector<std::string>{} : std::vector<std::string>{"lab report"}},
            {"currentClasses", classes},
            {"locationName", "Library floor " + std::to_string(index % 7)},
            {"latitude", Campus.latitude + offset(random)},
            {"longitude", Campus.longitude + offset(random)},
            {"hasPreviouslyActivated", true}};
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
double statusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stod(line.substr(name.size() + 1));
    }
    return 0;
}

// Makes the peak resident size start again from the current one.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The application on a phone whose student is signed in to a store with N classmates, on Home with
// the class active.
class Phone {
public:
    explicit Phone(int classmates) {
        auto store = CampusStore::ensure("find-screen-v1-" + std::to_string(classmates), classmates + 1,
                                         studentValues);
        m_folder = std::filesystem::temp_directory_path() /
                   ("tavrin-bench-find-screen-device-" + std::to_string(classmates));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_device = std::make_unique<device::Device>(m_folder);
        m_client = backend::Client::create(store, m_folder);
        m_client->registerApplicationIdClientKey(CampusStore::ApplicationId, CampusStore::ClientKey);
        m_client->setApplicationIdClientKey(CampusStore::ApplicationId, CampusStore::ClientKey);
        backend::Client::install(m_client);
        backend::User::logInWithUsernameInBackground(CampusStore::username(0), CampusStore::Password,
                                                     [](auto, auto) {});
        m_device->settle();
        if (!backend::User::currentUser())
            throw std::runtime_error("the benchmark student cannot sign in");
        LocalClassList classes;
        classes.write({ClassTitle});
        classes.synchronize();

        auto settings = Settings::generated();
        settings.setBackendApplicationId(CampusStore::ApplicationId);
        settings.setBackendClientKey(CampusStore::ClientKey);
        Settings::setCurrent(settings);
        registerApplicationClasses();
        m_device->positionSource()->setLocation(Campus.latitude, Campus.longitude);
        m_device->launch("AppDelegate");

        auto& driver = m_device->driver();
        driver.tap("#locationField");
        driver.type("Library");
        driver.pressReturn();
        driver.tapRow(0);
        driver.type("lab report");
        driver.pressReturn();
        while (driver.hasAlert())
            driver.tapAlertAction(driver.alertActions().front());
    }
    ~Phone() {
        m_device.reset();
        backend::Client::reset();
        Settings::setCurrent(Settings());
    }

    device::Driver& driver() { return m_device->driver(); }
    void settle() { m_device->settle(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<device::Device> m_device;
    std::shared_ptr<backend::Client> m_client;
};

void OpenFindScreenWithClassmates(benchmark::State& state) {
    Phone phone(static_cast<int>(state.range(0)));
    auto& driver = phone.driver();
    double peakGrowth = 0;
    double storeFileGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        double before = statusKilobytes("VmRSS");
        double fileBefore = statusKilobytes("RssFile");
        state.ResumeTiming();

        driver.tap(ClassTitle);

        state.PauseTiming();
        peakGrowth = std::max(peakGrowth, statusKilobytes("VmHWM") - before);
        storeFileGrowth = std::max(storeFileGrowth, statusKilobytes("RssFile") - fileBefore);
        driver.expect("Find Tavrins");
        driver.back();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MB"] = peakGrowth / 1024;
    state.counters["store_file_MB"] = storeFileGrowth / 1024;
}

// Baseline: only the screen's query for the class, answered on the main loop.
void FindQueryAloneWithClassmates(benchmark::State& state) {
    Phone phone(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        auto query = backend::Query::create(backend::User::ClassName);
        query->whereKeyEqualTo("activeClasses", ClassTitle);
        backend::Query::orQueryWithSubqueries({query})->findObjectsInBackground(
            [&](std::optional<backend::Query::Objects> objects, auto) {
                found = objects ? objects->size() : 0;
            });
        phone.settle();
    }
    state.counters["records"] = static_cast<double>(found);
}

// Files flushed to disk per visit, counted over the timed part of the iterations.
class SyncCounter {
public:
    void start() { m_started = foundation::AtomicFile::syncedWrites(); }
    void stop() { m_counted += foundation::AtomicFile::syncedWrites() - m_started; }
    void report(benchmark::State& state) const {
        state.counters["syncs"] =
            benchmark::Counter(static_cast<double>(m_counted), benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t m_started = 0;
    std::uint64_t m_counted = 0;
};

// Going back to Home from the find screen, where the home screen saves the student unchanged.
void BackToHomeFromFindScreen(benchmark::State& state) {
    Phone phone(static_cast<int>(state.range(0)));
    auto& driver = phone.driver();
    SyncCounter syncs;
    for (auto _ : state) {
        state.PauseTiming();
        driver.tap(ClassTitle);
        syncs.start();
        state.ResumeTiming();
        driver.back();
        syncs.stop();
    }
    syncs.report(state);
}

// A visit to the Messages tab and back to Home, with nothing changed on the way.
void BackToHomeFromAnotherTab(benchmark::State& state) {
    Phone phone(static_cast<int>(state.range(0)));
    auto& driver = phone.driver();
    SyncCounter syncs;
    for (auto _ : state) {
        syncs.start();
        driver.selectTab("Messages");
        driver.selectTab("Home");
        syncs.stop();
    }
    syncs.report(state);
}

// Baseline: the same visit when the class list changed meanwhile, so that Home has a change to save.
void BackToHomeFromAnotherTabWithChangedClasses(benchmark::State& state) {
    Phone phone(static_cast<int>(state.range(0)));
    auto& driver = phone.driver();
    SyncCounter syncs;
    bool twoClasses = false;
    for (auto _ : state) {
        state.PauseTiming();
        twoClasses = !twoClasses;
        LocalClassList classes;
        classes.write(twoClasses ? std::vector<std::string>{ClassTitle, "CHEM 142"}
                                 : std::vector<std::string>{ClassTitle});
        classes.synchronize();
        syncs.start();
        state.ResumeTiming();
        driver.selectTab("Messages");
        driver.selectTab("Home");
        syncs.stop();
    }
    syncs.report(state);
}

} // namespace

// A few phones per benchmark (each repetition launches one), medians reported.
void measuredOnPhones(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(10)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", [](const std::vector<double>& values) {
            return *std::max_element(values.begin(), values.end());
        });
}

BENCHMARK(OpenFindScreenWithClassmates)->Arg(0)->Arg(100)->Arg(1'000)->Arg(10'000)->Apply(measuredOnPhones);
BENCHMARK(FindQueryAloneWithClassmates)->Arg(100)->Arg(1'000)->Arg(10'000)->Apply(measuredOnPhones);
BENCHMARK(BackToHomeFromFindScreen)->Arg(100)->Apply(measuredOnPhones);
BENCHMARK(BackToHomeFromAnotherTab)->Arg(100)->Apply(measuredOnPhones);
BENCHMARK(BackToHomeFromAnotherTabWithChangedClasses)->Arg(100)->Apply(measuredOnPhones);

BENCHMARK_MAIN();
