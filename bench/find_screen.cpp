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

#include "FindScreenPhone.h"

#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/AtomicFile.h"
#include "model/LocalClassList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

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
